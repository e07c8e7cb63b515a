#pragma once
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TListaProgs;
class TProgramacao;

// The mark of a sending of the desktop change list while it runs: the
// packets it sends and, as each comes, the PBX's acknowledgement of one. A
// sending that ends removes it; one cut short (the program killed, the link
// lost, a cancel, a PBX that stopped answering) leaves it, so that the next
// start can say so and offer the packets the PBX did not acknowledge. It is
// the station's own: kept in the program's data folder, one per instance,
// readable by its owner only (the packets may hold the PBX's passwords).
class TEnvioInterrompido {
public:
    struct Marca {
        QDateTime Inicio;
        // Changes of the sending and those the PBX acknowledged (the end
        // marker not counted).
        int Total = 0;
        int Confirmados = 0;
        bool Legivel = true;      // false: the file is damaged, nothing can be offered
        // Those not acknowledged, in their order (the end marker left out).
        std::vector<std::unique_ptr<TProgramacao>> Pendentes;
    };

    static QString Arquivo();
    // A sending begins with Lista (end marker included). A mark that cannot
    // be written is logged and the sending goes on without it.
    static void Inicia(const TListaProgs& Lista);
    // The PBX acknowledged the entry numbered Numero of the sending.
    static void Confirma(quint64 Numero);
    // The sending ended: no mark.
    static void Conclui();
    // The mark left by a sending that did not end, if there is one.
    static std::optional<Marca> Le();
};
