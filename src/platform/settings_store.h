#pragma once
// The per-user settings store: a text value by application, section and key.
#include <string>

namespace platform {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text, or std::nullopt-like missing: returns `fallback` when the value is missing.
    virtual std::string get(const std::string& app, const std::string& section, const std::string& key,
                            const std::string& fallback) = 0;
    virtual bool has(const std::string& app, const std::string& section, const std::string& key) = 0;
    virtual void save(const std::string& app, const std::string& section, const std::string& key,
                      const std::string& value) = 0;
};

SettingsStore& settingsStore();
void setSettingsStore(SettingsStore* store);

inline std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                              const std::string& fallback = "") {
    return settingsStore().get(app, section, key, fallback);
}
inline void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                        const std::string& value) {
    settingsStore().save(app, section, key, value);
}

}  // namespace platform
