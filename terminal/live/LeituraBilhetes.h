#pragma once
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class TBuffer;
#include "terminal/Chamada.h"

// A stored call ticket (0xA5) decoded into a call; none for a non-call
// ticket. Valida tells whether its date and start time were both valid.
struct TBilheteDecodificado {
    std::unique_ptr<TChamada> Chamada;
    bool Valida = false;
};
// Throws QuadroInvalido when the frame is shorter than the ticket.
std::optional<TBilheteDecodificado> DecodificaBilhete(const TBuffer& Buffer);

// The reading of the stored tickets after each connection. Tickets are kept
// in a batch and written in one transaction when the batch is full, when the
// PBX reports none left, or shortly after the last one came; a ticket equal
// to a logged call is skipped, so a reading that is repeated (the program
// stopped halfway) stores nothing twice. A batch that fails stays for the
// next try.
class TLeituraBilhetes : public QObject {
    Q_OBJECT
public:
    static constexpr int TamanhoLote = 200;
    static constexpr int EsperaLoteMs = 500;

    TLeituraBilhetes();
    ~TLeituraBilhetes() override;

    // 0xA5.
    void RecebeBilhete(const TBuffer& Buffer);
    // Writes the batch now; false when it failed (it is kept).
    bool GravaLote();
    int Pendentes() const { return int(lote_.size()); }
    // Drops the batch without writing it (a program killed before the write).
    void DescartaLote() { lote_.clear(); }

private:
    std::vector<std::unique_ptr<TChamada>> lote_;
    QTimer timer_;
};

TLeituraBilhetes& LeituraBilhetes();
