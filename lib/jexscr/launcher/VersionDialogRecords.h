#pragma once
// One line of the version dialog's module list, as the module list operation hands it over:
// three texts of fixed capacity, each ended by a NUL. A list is a block of these followed by a
// row whose three texts are empty.

#include <cstddef>

struct _VersionDialog_ModuleRow {
    static constexpr std::size_t kModuleCapacity = 63;
    static constexpr std::size_t kVersionCapacity = 15;
    static constexpr std::size_t kProductCapacity = 255;

    char module[kModuleCapacity + 1] = {};    // module file name
    char version[kVersionCapacity + 1] = {};  // its FileVersion
    char product[kProductCapacity + 1] = {};  // its ProductName

    bool IsEnd() const { return !module[0] && !version[0] && !product[0]; }
    bool operator==(const _VersionDialog_ModuleRow&) const = default;
};
