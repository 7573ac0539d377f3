#pragma once
// The per-user settings store on QSettings: application "KestrovinPC" keeps its values in
// $XDG_CONFIG_HOME/KestrovinPC/KestrovinPC.conf, one [section] per section, values as texts.
#include "platform/settings_store.h"

namespace platform {

class QtSettingsStore : public SettingsStore {
  public:
    std::string get(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& fallback) override;
    bool has(const std::string& app, const std::string& section, const std::string& key) override;
    void save(const std::string& app, const std::string& section, const std::string& key,
              const std::string& value) override;
};

}  // namespace platform
