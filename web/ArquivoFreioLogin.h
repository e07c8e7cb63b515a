#pragma once
#include "web/FreioLogin.h"

#include <QByteArray>
#include <QString>

// The login brake's memory across restarts, a text file of the data folder
// readable by its owner only and replaced whole at each save:
//   VEK-FREIO 1
//   n <failures> <since> <no attempt before, 0: none> <name>
//   p <last logon> <address> <name>
// times in ms since the epoch, names percent-encoded UTF-8. It holds at most
// TFreioLogin::Maximo names and TFreioLogin::MaximoPropriosTotal own
// addresses: some 13 MB at the very worst (10,000 names of 64 characters
// outside Latin-1, each with an own address), a few KB in use.
class TArquivoFreioLogin {
public:
    static QByteArray Texto(const TEstadoFreioLogin& Estado);
    // The state a text holds; false with the reason when it is damaged
    // (Estado is then left empty).
    static bool Le(const QByteArray& Texto, TEstadoFreioLogin& Estado, QString& Motivo);

    // Writes the file whole or not at all; an empty text when written,
    // otherwise why not (said in the log too).
    static QString Grava(const QString& Arquivo, const TEstadoFreioLogin& Estado);
    // The state the file holds; a missing, unreadable or damaged file gives
    // an empty state and a line in the log saying so.
    static TEstadoFreioLogin Carrega(const QString& Arquivo);

    // Larger than any file Texto writes: a larger one is damaged.
    static constexpr qint64 TamanhoMaximo = 16 * 1024 * 1024;
};
