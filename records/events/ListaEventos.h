#pragma once
#include "core/state/ConfEventos.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>
#include <vector>

// One row of an event list.
struct TLinhaEvento {
    qint32 CODIGO = -1;
    int TIPO = 12;
    QString DESCRICAO;
    quint16 RAMAL = 0xFFFF;
    quint16 RAMALA = 0xFFFF;
    QString NUMERO;
    QDate DATA;
    QTime HORA;
    QString RAMAL_LOG;
    QString RAMALA_LOG;
    qint32 RFID = 0;
    bool TEM_FOTO = false;
};

class TXQuery;
// The current row of a query over the list's columns (MontaConsultaEventos).
TLinhaEvento LeLinhaEvento(const TXQuery& Consulta);

// The texts the lists show (names through NomeRamalEvento and friends).
QString TextoLocalEvento(const TLinhaEvento& l);
QString TextoAutorizadoEvento(const TLinhaEvento& l);
// Acessos: the access window's rule for the state of kinds 7 and 8.
QString TextoNumeroEvento(const TLinhaEvento& l, bool Acessos);

// What the access window shows for its current row.
struct TDetalheAcesso {
    QString Codigo;        // the number/code field
    QString Nome;          // the person found, empty when none
    bool Detalhes = false; // a contact to open
    QString Ramal;
    QString Autorizador;
    QString Referencia;    // what "Detalhes..." looks the contact up by
};
TDetalheAcesso DetalheAcesso(const TLinhaEvento& l);

// The list's SQL: the filter of f and its order.
void MontaConsultaEventos(const TRConfEventos& f, QString& Sql, QVariantMap& Valores);

// The events of a filter as a read-only table, one page at a time (the view
// asks for more as it scrolls).
class TModeloEventos : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Tipo, Local, Autorizado, Numero, Data, Hora, Foto };
    // Whether the row has a photo; the "Foto" column shows no text, the
    // window draws its mark.
    static constexpr int PapelTemFoto = Qt::UserRole + 1;

    TModeloEventos(const QList<Coluna>& Colunas, bool Acessos, QObject* parent = nullptr);
    // Where the column is in this list; -1 when it has none.
    int PosicaoColuna(Coluna c) const { return int(colunas_.indexOf(c)); }

    // Runs the filter again from the first page. Throws VekError.
    void Abre(const TRConfEventos& Filtro);
    void Fecha();
    bool Aberto() const { return aberto_; }

    const TLinhaEvento& Linha(int i) const { return linhas_[size_t(i)]; }
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& p) const override;
    void fetchMore(const QModelIndex& p) override;

    static constexpr int TamanhoPagina = 200;

private:
    void carregaPagina();

    QList<Coluna> colunas_;
    bool acessos_;
    bool aberto_ = false;
    bool fim_ = true;
    QStringList partes_;
    bool crescente_ = false;
    QVariantMap valores_;
    std::vector<TLinhaEvento> linhas_;
};

// The listed events as a fixed-width text file. Nothing is written when the
// database is closed (the message is shown). Throws VekError.
void SalvaListaEventos(const TRConfEventos& Filtro, const QString& Arquivo);

// The extension or tag typed in a filter: empty clears both, the number of a
// valid extension takes the extension, a whole number the tag. False (filter
// unchanged) for anything else.
bool AplicaRamalTag(TRConfEventos& Filtro, const QString& Texto, bool AceitaTag);
