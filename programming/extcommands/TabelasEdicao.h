#pragma once
#include "pbx/Programacoes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <vector>

// The editing tables of the table dialogs (group members, overflow queue,
// forwarding, call back, carriers, special numbers, prefixes): a scratch copy
// that stays packed, used entries first. A removal takes the entry out by its
// position, so that no real value (extension index 255, the prefix "0") can
// be mistaken for a removal mark.
template <class T>
class TTabelaEdicao {
public:
    TTabelaEdicao(int Tamanho, T Vazio) : entradas_(size_t(std::max(0, Tamanho)), Vazio), vazio_(Vazio) {}

    int Tamanho() const { return int(entradas_.size()); }
    const T& operator[](int i) const { return entradas_.at(size_t(i)); }
    bool Vazia(int i) const { return entradas_.at(size_t(i)) == vazio_; }
    // Entries in use (the list is packed).
    int Usadas() const
    {
        return int(std::find(entradas_.begin(), entradas_.end(), vazio_) - entradas_.begin());
    }
    bool Contem(const T& Valor) const
    {
        return std::find(entradas_.begin(), entradas_.begin() + Usadas(), Valor) != entradas_.begin() + Usadas();
    }
    // Into the first empty entry; -1 when the table is full.
    int Adiciona(const T& Valor)
    {
        const int i = Usadas();
        if (i >= Tamanho())
            return -1;
        entradas_[size_t(i)] = Valor;
        return i;
    }
    void Define(int i, const T& Valor) { entradas_.at(size_t(i)) = Valor; }
    // Takes entry i out; the ones below move up and the tail is empty.
    void Remove(int i)
    {
        if (i < 0 || i >= Tamanho())
            return;
        entradas_.erase(entradas_.begin() + i);
        entradas_.push_back(vazio_);
        Compacta();
    }
    // Used entries keep their order and move up; the tail becomes empty.
    void Compacta()
    {
        std::stable_partition(entradas_.begin(), entradas_.end(), [&](const T& v) { return !(v == vazio_); });
    }
    void Limpa() { std::fill(entradas_.begin(), entradas_.end(), vazio_); }

private:
    std::vector<T> entradas_;
    T vazio_;
};

// A row of the forwarding or call-back table that has some of its columns
// but not all: "Dados Incompletos" stops the dialog's "OK".
bool LinhaIncompleta(std::initializer_list<bool> ColunasPreenchidas);

// The actuation schedule's editing table (20 entries; 255 marks a free one).
class TEdicaoAcionamentos {
public:
    static constexpr quint8 Livre = 255;
    enum Opcao { Desligado = 0, Ligado = 1, Tempo = 2 };

    void Inicia(const TRProgramacoes& Edicao);
    // "&Adicionar" on row Linha (0-19): the error text ("Dados incompletos: "
    // or "Dados incorretos: " + the field) or empty when stored. Hora and
    // Minuto are the two parts of the time edit; Opcao -1 when none is
    // chosen.
    QString Adiciona(int Linha, const QString& Hora, const QString& Minuto, int Opcao, const QString& Segundos);
    void ApagaLinha(int Linha);
    // Writes the table into the working copy (the caller then queues code 118).
    void Copia(TRProgramacoes& Edicao) const;
    // The row after Linha, from the last back to the first.
    static int ProximaLinha(int Linha) { return Linha + 1 >= Pabx::Acionamentos ? 0 : Linha + 1; }

    const TRAcionamento& operator[](int Linha) const { return entradas_.at(size_t(Linha)); }

    // The grid row of entry Linha (0-19): "Cod:" as "%2.2d" of Linha + 1 and,
    // for a used entry, "hh:mm", the option ("Desligado", "Ligado", "Tempo")
    // and, for "Tempo", the seconds.
    QStringList Celulas(int Linha) const;
    // The option a selected row puts in the list: "Ligado" or "Tempo" when
    // the row shows it, else "Desligado".
    int OpcaoDaLinha(int Linha) const;
    static QString NomeOpcao(int Opcao);

private:
    std::array<TRAcionamento, Pabx::Acionamentos> entradas_{};
};

struct TContextoComandos;
struct TRPabx;

// What the overflow dialog opens with: the selected trunk's queue for
// "Fila Troncos"; the general queue for the other two, but for "Fila Geral"
// only when every trunk's queue holds the same members up to the general
// queue's end (else nothing). Entries up to the first 0xF000 or above.
std::vector<quint16> FilaTransbordoExibida(const TRPabx& Vivo, const TRProgramacoes& Edicao, quint8 Fila,
                                           quint8 Tronco);
// The general overflow queue is in force: every trunk's queue (the live
// record's trunk count) holds its members, position by position up to its end.
bool FilaGeralEmVigor(const TRPabx& Vivo, const TRProgramacoes& Edicao);
// Keeps FilaGeralEmVigor in the working copy's foGeral; run each time the
// overflow page is filled, so that a ".pax" saved later holds what the page
// shows.
void IniciaProgTransbordo(const TRPabx& Vivo, TRProgramacoes& Edicao);

// The dialogs' "OK": the editing table into the working copy, then the
// table's builder (web flag 0). False, with the routine's own message, on a
// failure or an incomplete row; the working copy then keeps what it had.
namespace RealizaTabelas {
bool RealizaProgGrupo(TContextoComandos& C, quint8 Grupo, const TTabelaEdicao<int>& Membros);
bool RealizaProgPrefixos(TContextoComandos& C, const TTabelaEdicao<QString>& Prefixos);
bool RealizaProgNumEsp(TContextoComandos& C, const TTabelaEdicao<QString>& Numeros);
// Carrier codes as BCD bytes (255 empty).
bool RealizaProgOperadoras(TContextoComandos& C, const TTabelaEdicao<int>& Operadoras);
// Extension or group index (0xF000 empty) and destination number per row.
bool RealizaProgEncAutomatico(TContextoComandos& C, const TTabelaEdicao<int>& Ramais,
                              const TTabelaEdicao<QString>& Numeros);
// Number, carrier (BCD, 255 empty) and type text "0"/"1" per row.
bool RealizaProgCallBack(TContextoComandos& C, const TTabelaEdicao<QString>& Numeros,
                         const TTabelaEdicao<int>& Operadoras, const TTabelaEdicao<QString>& Tipos);
bool RealizaProgAcionamentos(TContextoComandos& C, const TEdicaoAcionamentos& Tabela);
// Overflow queue Fila (FilaTransbordo::Geral, Troncos or PorteiroInterface;
// Tronco the selected trunk for Troncos), extension or group indexes with
// 0xF000 empty. The general queue also goes into the same positions of every
// trunk's queue (the live record's trunk count).
bool RealizaProgTransbordo(TContextoComandos& C, quint8 Fila, quint8 Tronco, const TTabelaEdicao<int>& Membros);
// The smart-route dialog's six edits, in the order of RealizaRotasInteligentes,
// as "%2.2d" of each BCD byte.
QStringList TextosRotasInteligentes(const TRProgramacoes& Edicao);
// The smart-route dialog's "OK": each edit as BCD (empty 0).
void RealizaRotasInteligentes(TContextoComandos& C, bool Ativa, const QString& OpPadrao, const QString& OpDDD,
                              const QString& OpDDDReduzido, const QString& OpVC23, const QString& OpDDI,
                              const QString& CdDDD);
}
