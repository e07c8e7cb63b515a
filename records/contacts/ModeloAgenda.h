#pragma once
#include "contactlist/FiltroAgenda.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

#include <atomic>
#include <memory>

// One row of the phone-book list.
struct TLinhaAgenda {
    qint32 Codigo = -1;
    QString Nome;
    QString Telefone;
    QString Empresa;
};

// The phone-book list under a filter, read a page at a time: a search shows
// its first page at once, counts its rows on a connection of its own beside
// it when there are more (Contado), and the view asks for the rest as it
// scrolls, so a phone book of any size answers each keystroke alike.
class TModeloAgenda : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TamanhoPagina = 100;

    explicit TModeloAgenda(QObject* parent = nullptr);

    // Reads the filter's first page; when there are more rows, counts them
    // in the background. VekError when the database fails; the list is then
    // empty.
    void Lista(const TRConfAgenda& Filtro, const TLeitorAgenda& Leitor);
    void Limpa();
    // The rows of the filter (all of them, read or not), once TotalConhecido.
    int Total() const { return total_; }
    bool TotalConhecido() const { return conhecido_; }
    // The code of a row read so far; -1 outside.
    qint32 Codigo(int Linha) const;
    // The row of a code among those read so far; -1 when not read.
    int Linha(qint32 Codigo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The filter's rows are counted (Total).
    void Contado(int Total);
    // A page or the count could not be read.
    void FalhaLeitura(const QString& Texto);

private:
    void recebeTotal(int Geracao, int Total);
    QList<TLinhaAgenda> lePagina(int Inicio, int Quantas) const;

    QString tabela_;
    QString onde_;
    QString ordem_;
    QVariantMap valores_;
    QList<TLinhaAgenda> linhas_;
    int total_ = 0;
    bool conhecido_ = true;
    bool fim_ = true;
    // Bumped at each list: a count of an older list is dropped.
    std::shared_ptr<std::atomic<int>> geracao_ = std::make_shared<std::atomic<int>>(0);
};
