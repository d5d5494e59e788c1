#include "SmsTexts.h"

namespace zozir::SmsTexts {

QString modemText(const QString &text) { return text; }
QString bulkText(const QString &text) { return text; }
QString timeStamp(const QDateTime &, bool) { return {}; }
QString numberList(const QStringList &numbers, bool) { return numbers.join(QLatin1Char(',')); }
QString xmlValue(const QString &value) { return value; }
QString cdataValue(const QString &value) { return value; }
QString sendAnswerText(const QString &answer) { return answer; }
QString reportAnswerText(const QString &answer) { return answer; }

} // namespace zozir::SmsTexts
