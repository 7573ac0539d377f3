// Placeholder until the controls land.
#include "platform/controls.h"

namespace platform {
QString fromBytes(const std::string& bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }
std::string toBytes(const QString& text) { const QByteArray b = text.toLatin1(); return {b.constData(), static_cast<size_t>(b.size())}; }
}  // namespace platform
