#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class TXQuery;

// Door actuations on a schedule: table ACIONAMENTOSAUTO, loaded at start-up
// into one list and checked every second.

// Names of the kinds 1-3 (index TIPO - 1).
extern const QStringList NomesTiposAcionamento;

// One rule.
struct TAcionamento {
    qint32 CODIGO = 0;
    QString DESCRICAO;
    quint8 TIPO = 0;        // 1 on DATA only, 2 Monday to Friday, 3 every day
    quint8 FECHADURA = 0;   // 1-2 a relay of the door phone, 3 both
    QDate DATA;
    QTime HORA;
    quint8 PORTEIRO = 0;    // 1-20 a door phone; 0 the access-control device
    // The last moment it fired, so that it fires once for each.
    QDateTime UltimoDisparo;

    void LeRegistro(const TXQuery& Consulta);
    // Whether the rule is due on the day.
    bool ValeNoDia(const QDate& Dia) const;
    // The door-phone index AcionaSaida takes (255 for the access-control device).
    quint8 IndicePorteiro() const { return PORTEIRO >= 1 && PORTEIRO <= 20 ? quint8(PORTEIRO - 1) : 255; }
};

// Why a rule cannot be saved; empty when it can.
QString ValidaAcionamento(const TAcionamento& Regra);

// The rules in memory.
class TListaAcionamentos {
public:
    using Aciona = std::function<void(quint8 Saida, quint8 Porteiro)>;

    int Count() const { return int(regras_.size()); }
    TAcionamento* Item(int i) const { return regras_[size_t(i)].get(); }
    TAcionamento* AdicionaAcionamento(std::unique_ptr<TAcionamento> Regra);
    void RemoveAcionamento(const TAcionamento* Regra);
    TAcionamento* LocalizaCodigo(qint32 Codigo) const;

    // Fires every rule whose moment lies after the last check and not after
    // Agora (a skipped second is caught up, at most a minute back; a repeated
    // or earlier second fires nothing again). The first check looks at the
    // current second only.
    void Verifica(const QDateTime& Agora, const Aciona& Acao);

private:
    std::vector<std::unique_ptr<TAcionamento>> regras_;
    QDateTime ultimaVerificacao_;
};

// Creates ACIONAMENTOSAUTO when missing. Throws VekError.
void AtualizaTabelaAcionamentos();
// Start-up step: the table and the list.
void IniciaAcionamentos();
// The list from the table; shown failures leave it absent.
void CarregaAcionamentos();
// The rule of that code again from the table (or only removed).
void AtualizaAcionamento(TListaAcionamentos& Lista, qint32 Codigo, bool Removido);
// The one list; nullptr before CarregaAcionamentos.
TListaAcionamentos* ListaAcionamentos();
void LiberaAcionamentos();
// The one-second check against the clock, through AcionaSaida.
void VerificaAcionamentos();

// Stores a rule (a new code when CODIGO is 0) and answers its code. Throws VekError.
qint32 GravaAcionamento(const TAcionamento& Regra);
void ApagaAcionamento(qint32 Codigo);
