#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

class TUsuario;

// One pending programming packet with its readable description.
class TProgramacao {
public:
    // Room for the longest packet, the Situator token's 61 bytes, and the two
    // bytes that follow an end mark on the wire.
    static constexpr int TamanhoPacote = 63;

    QString Descricao;
    quint8 Codigo = 255;       // the programming code as built (160-169 included)
    bool ComandoRamal = false; // codes 160-169: sent with opcode 0x9C
    std::array<quint8, TamanhoPacote> Pacote{};
    int Tamanho = 0;           // bytes of the packet, its end mark included
    quint64 Numero = 0;        // unique to the entry once listed, so that a sender finds it again

    // The packet as it goes to the PBX: through its end mark.
    QByteArray Dados() const;
    // The code shown in the list of changes: 160-169 as 0-9.
    quint8 CodigoExibido() const { return ComandoRamal ? static_cast<quint8>(Codigo - 160) : Codigo; }
    // The packet restarts the PBX to apply a board configuration.
    bool ReiniciaPabx() const { return Codigo == 2 && !ComandoRamal; }
    // Stores a packet; VekError when it would not fit or has no end mark.
    void DefinePacote(const QByteArray& Dados);
};

// A list of pending packets, owning its entries.
class TListaProgs {
public:
    int Count() const { return static_cast<int>(itens_.size()); }
    bool isEmpty() const { return itens_.empty(); }
    // Appends Prog (taking it over) unless the list already holds it. An end
    // marker takes the place of any left by a sending that did not finish,
    // which would end the next one half-way: only the newest stays, last.
    TProgramacao* AdicionaProgramacao(std::unique_ptr<TProgramacao> Prog);
    // Puts Progs (taking them over) before the entries, in their order:
    // changes made earlier go first. End markers are left out.
    void Antepoe(std::vector<std::unique_ptr<TProgramacao>> Progs);
    // Removes and frees Prog; nothing when the list does not hold it.
    void ExcluiProgramacao(const TProgramacao* Prog);
    // Removes and frees every entry of that code.
    void ExcluiCodigo(quint8 Codigo);
    // The entry of that number; null when the list no longer holds it.
    TProgramacao* ProcuraNumero(quint64 Numero) const;
    void LimpaLista();
    TProgramacao* PegaProgramacao(int Indice) const;
    // The first entry of the desktop list (Lista 0) with the code; null when
    // there is none or for another selector.
    static TProgramacao* ProcuraCodigo(quint8 Codigo, quint8 Lista);

private:
    static quint64 novoNumero();
    std::vector<std::unique_ptr<TProgramacao>> itens_;
};

// The desktop change list and the web change list.
extern TListaProgs ListaProgramacoes;
extern TListaProgs ListaProgramacoesWeb;

// The packet of a code for this PBX (extended form for codes 160-169 when the
// station is installed). VekError past 58 bytes before its end mark.
QByteArray MontaProgramacao(const QString& Parametro, quint8 Codigo, quint16 Ramal);

// Queues a packet with its description on the web list (Web) or the desktop
// list, unless the editor is filling its pages. The user (the desktop's when
// none is given) must have the programming right. A failure, the refusal
// included, shows "Erro ao armazenar programação na lista.\r\nErro: " and
// queues nothing; the result says whether it was queued.
bool ArmazenaProgramacao(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao, int Reservado,
                         bool Web, const TUsuario* Usuario = nullptr);
