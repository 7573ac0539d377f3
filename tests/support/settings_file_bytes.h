#pragma once
// The settings file in the test's working folder, byte for byte.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "link/settings_file.h"

namespace testing_support {

inline void PutConfigFile(const std::string& bytes) {
    QFile file(kConfigFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// "<no file>" when there is none.
inline std::string ConfigFileBytes() {
    QFile file(kConfigFileName);
    if (!file.open(QIODevice::ReadOnly)) return "<no file>";
    return file.readAll().toStdString();
}

}  // namespace testing_support
