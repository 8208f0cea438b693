/*
 * Set and Unset record a variable's value as it stood before the guard first touched it, and the
 * destructor writes every recorded value back, unsetting the names that had none. Copying is
 * forbidden so the restore runs only once.
 */
#pragma once
// Sets environment variables for one test and puts the old values back after it.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void Set(const char* name, const std::string& value)
    {
        Remember(name);
        ::setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name)
    {
        Remember(name);
        ::unsetenv(name);
    }
    ~EnvGuard()
    {
        for (const auto& [name, value] : m_old) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    void Remember(const char* name)
    {
        // Only the first touch of a name records, so the value the test began with survives
        // repeated Set calls.
        if (m_old.count(name))
            return;
        const char* value = std::getenv(name);
        m_old[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> m_old;
};
