#pragma once
#include <QChar>
#include <QString>

// One locality of the national numbering register. The lists hand out shared,
// read-only copies, so a call that holds one outlives a rebuild of the engine.
struct TLocalidade {
    int Codigo = -1;
    int DDD = -1;
    QChar Letra = QLatin1Char(' ');   // step letter, blank when none
    QString Nome;
    QString Estado;
    // "Nome - Estado", the destination a call to it shows; made once as the
    // list takes the locality, not again for every call.
    QString Destino;
    // "Região xx - Estado" of an area's region locality (code xx000), the
    // destination of a number of the area no locality of its own takes.
    QString DestinoRegiao;

    bool operator==(const TLocalidade&) const = default;
};

// Step letters the register uses: a capital A-Z, or a blank for none. Anything
// else is refused, since the letter ends up in a file name.
inline bool LetraDegrauValida(QChar letra)
{
    return letra == QLatin1Char(' ') || (letra >= QLatin1Char('A') && letra <= QLatin1Char('Z'));
}
