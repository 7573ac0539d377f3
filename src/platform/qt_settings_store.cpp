#include "platform/qt_settings_store.h"

#include <QSettings>
#include <QStringList>

namespace platform {
namespace {

// A fresh QSettings per access writes each value through at once: the program may end by _exit.
QSettings storeOf(const std::string& app) {
    const QString name = QString::fromStdString(app);
    return QSettings(name, name);
}

QString keyOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section + "/" + key);
}

}  // namespace

std::string QtSettingsStore::get(const std::string& app, const std::string& section, const std::string& key,
                                 const std::string& fallback) {
    const QVariant value = storeOf(app).value(keyOf(section, key));
    if (!value.isValid()) return fallback;
    // A value hand-edited with an unquoted comma reads back as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',').toStdString();
    return value.toString().toStdString();
}

bool QtSettingsStore::has(const std::string& app, const std::string& section, const std::string& key) {
    return storeOf(app).contains(keyOf(section, key));
}

void QtSettingsStore::save(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& value) {
    storeOf(app).setValue(keyOf(section, key), QString::fromStdString(value));
}

}  // namespace platform
