#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/program_end.h"
#include "platform/settings_store.h"

namespace testing_support {

// The per-user settings store, in memory.
class MemorySettings : public platform::SettingsStore {
  public:
    std::string get(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& fallback) override {
        auto it = values_.find({app, section, key});
        return it == values_.end() ? fallback : it->second;
    }
    bool has(const std::string& app, const std::string& section, const std::string& key) override {
        return values_.count({app, section, key}) != 0;
    }
    void save(const std::string& app, const std::string& section, const std::string& key,
              const std::string& value) override {
        values_[{app, section, key}] = value;
    }

  private:
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

// Ending the program throws, so the test goes on and can look at what happened.
class ThrowingEnder : public platform::ProgramEnder {
  public:
    [[noreturn]] void terminate() override { throw platform::ProgramEnded(); }
};

}  // namespace testing_support
