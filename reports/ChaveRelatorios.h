#pragma once
#include <QByteArray>

// The key that signs the pages of saved reports. A page is played only when
// its signature holds: Qt's reader of recorded pages trusts what it reads, and
// a damaged or forged page could crash the program. Made at first use and
// kept in the user's settings, so the reports this user saves open again.
QByteArray ChaveRelatorios();
