#include "GsmModem.h"

namespace zozir {

GsmModem::GsmModem(QObject *parent) : QObject(parent) {}
GsmModem::~GsmModem() = default;
bool GsmModem::send(const QString &, const QString &, const QString &, const QString &) { return false; }
void GsmModem::abort() {}
void GsmModem::step() {}
void GsmModem::readAnswers() {}
void GsmModem::finish(bool sent, const QString &error) { emit finished(sent, error); }

} // namespace zozir
