#pragma once
#include "core/db/BancoDados.h"
#include "core/db/XField.h"

#include <QString>
#include <QVariant>
#include <memory>

class QSqlTableModel;

// Whole-table access by table name on BASEVEK (or another open connection):
// walk the rows, change, add and delete them. A name such as "VOZ.DB" is the
// table VOZ. Changes are kept in memory until post(); the engine then writes
// them with bound values, keyed by the table's primary key (by every column
// where it has none). Windows that edit a table in a grid show model().
//
//   TXTable t("USUARIOS");
//   t.setFiltro("CODIGO", codigo);
//   t.open();
//   if (!t.eof()) {
//       t.setField("SENHACRY", novo);
//       t.post();
//   }
//
// Failures throw VekError with the engine's message.
class TXTable {
public:
    explicit TXTable(const QString& tabela, const QString& conexao = BASEVEK);
    ~TXTable();
    TXTable(const TXTable&) = delete;
    TXTable& operator=(const TXTable&) = delete;

    // Rows where campo equals valor; several filters all apply. Takes effect at open().
    void setFiltro(const QString& campo, const QVariant& valor);
    void limpaFiltro();
    // Order of the rows; takes effect at open().
    void setOrdem(const QString& campo, bool crescente = true);

    // Reads the rows and stands on the first.
    void open();
    void close();
    bool isOpen() const { return aberta_; }
    int recordCount() const;
    bool eof() const;
    void first();
    void next();

    TXField field(const QString& nome) const;
    // Changes the current row (or the new one after append()).
    void setField(const QString& nome, const QVariant& valor);
    // Adds an empty row at the end and stands on it.
    void append();
    // Writes every change since open() or the last post(); on failure nothing
    // is written and the changes stay pending.
    void post();
    // Drops the changes not yet written.
    void cancel();
    // Deletes the current row at once (writing any pending change with it).
    void remove();

    QSqlTableModel* model() const;

private:
    int coluna(const QString& nome) const;
    void falha() const;
    void exigeLinha() const;

    QString tabela_;
    QString conexao_;
    QString ordem_;
    std::unique_ptr<QSqlTableModel> modelo_;
    QStringList condicoes_;
    bool aberta_ = false;
    int linha_ = 0;
};
