#pragma once
// Writing a whole file so that a reader never sees half of it: the bytes go to a temporary file
// in the same folder, are flushed to the disk, and the temporary file is renamed over the target.
// A failure at any step removes the temporary file and leaves the target as it was.

#include <string>
#include <string_view>

// Whether the new file must have reached the disk when the call returns. A throw-away working
// copy, gone with its run, is still renamed into place whole but is not flushed: a flush costs
// more than the copy itself, and a power cut loses nothing the run's own output needs.
enum class JexFileDurability { Flushed, WorkCopy };

// Replaces (or creates) the file at path with the bytes. The new file keeps the permission bits
// of the file it replaces; a new file gets those the umask allows of 0666. Through a symbolic
// link the file it points at is replaced, not the link. On false errno says why.
[[nodiscard]] bool JexReplaceFile(const std::string& path, std::string_view bytes,
                                  JexFileDurability durability = JexFileDurability::Flushed);
