#pragma once
#include "core/state/ConfChamadas.h"
#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QTime>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

// One row of the calls window's list.
struct LinhaChamadaDB {
    qint32 Codigo = -1;
    quint8 Tipo = 0;
    int Tronco = 255;
    int Ramal = 0xFFFF;
    int RamalA = 0xFFFF;
    QString Numero;
    QString Destino;
    bool DestinoNulo = true;
    qint64 Senha = 255;
    QDate Data;
    QTime Hora;
    qint32 Duracao = 0;
    bool TemVoz = false;
    QString RamalLog;
    QString RamalALog;
};

// The call log under a calls-window filter, read a page at a time: the list
// opens on its first page and counts its rows on a connection of its own in
// the background; until the count arrives the view fetches page after page.
// Only the pages looked at are read, so a log of millions of calls opens and
// scrolls without reading it all.
class TModeloChamadas : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { ColCodigo, ColTipo, ColLinha, ColRamal, ColNumero, ColDestino, ColSenha, ColData, ColHora,
                  ColDuracao, ColVoz, TotalColunas };
    // Rows read at a time, and pages kept.
    static constexpr int TamanhoPagina = 256;
    static constexpr int PaginasGuardadas = 32;

    explicit TModeloChamadas(QObject* parent = nullptr);
    ~TModeloChamadas() override;

    // Runs the list with the filter (days counted from Hoje) and order and
    // reads its first page. VekError when the database fails; the model is
    // then empty.
    void Lista(const TRConfChamadas& Filtro, const QDate& Hoje);
    void Limpa();
    // Re-reads with the same filter.
    void Relista();

    // Rows known so far: the whole list once TotalConhecido.
    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool TotalConhecido() const { return exato_; }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row at a position (read on demand); nullptr outside the list or
    // when its page cannot be read.
    const LinhaChamadaDB* Linha(int posicao) const;
    // The position of a code in the list; -1 when it is not listed. Before
    // the count arrives, the rows up to it become known.
    int Posicao(qint32 Codigo);
    // Text of a cell; set by the window (names need the programming and contacts).
    std::function<QString(const LinhaChamadaDB&, int Coluna)> TextoCelula;
    // Pages read so far (benchmarks and tests).
    int PaginasLidas() const { return paginasLidas_; }
    // The WHERE text and values of the last list.
    const QString& Filtro() const { return filtro_; }
    const QVariantMap& Valores() const { return valores_; }

signals:
    // The list's rows are all counted (rowCount is the total).
    void Contado(int Total);
    // A page could not be read; the list stops reading until listed again.
    void FalhaLeitura(const QString& Texto);

private:
    const QList<LinhaChamadaDB>* pagina(int numero) const;
    QList<LinhaChamadaDB> lePagina(int numero) const;
    const QList<LinhaChamadaDB>* guardaPagina(int numero, QList<LinhaChamadaDB> linhas) const;
    void contaEmSegundoPlano();
    void recebeTotal(int geracao, int total);

    QString filtro_;
    QVariantMap valores_;
    bool crescente_ = false;
    bool aberto_ = false;
    int total_ = 0;
    bool exato_ = true;
    // Bumped at each list: a count of an older list is dropped.
    std::shared_ptr<std::atomic<int>> geracao_ = std::make_shared<std::atomic<int>>(0);
    TRConfChamadas conf_;
    QDate hoje_;
    mutable QHash<int, QList<LinhaChamadaDB>> paginas_;
    mutable QList<int> usoPaginas_;
    mutable int paginasLidas_ = 0;
};

class TXQuery;
// Binds the values of a WHERE text built by MontaFiltroChamadas.
void LigaValoresFiltro(TXQuery& Consulta, const QVariantMap& Valores);

// A slice of the call log under a filter in the list's order, read at once on
// the main connection: at most Quantos rows from position Inicio, and the
// count of the whole list (by Conta when given: the WHERE text, beginning with
// " WHERE ", and its values). VekError when the database fails.
struct TFatiaChamadas {
    QList<LinhaChamadaDB> Linhas;
    qint64 Total = 0;
};
using ContaChamadasFiltro = std::function<qint64(const QString& Filtro, const QVariantMap& Valores)>;
TFatiaChamadas LeFatiaChamadas(const TRConfChamadas& Filtro, const QDate& Hoje, qint64 Inicio, int Quantos,
                               const ContaChamadasFiltro& Conta = {});

// The default text of each column (no names).
QString TextoColunaChamada(const LinhaChamadaDB& Linha, int Coluna);
