/*
 * Gives a cursor over a whole table through a QSqlTableModel in manual-submit mode. Filters and
 * order are kept as SQL text until open(), which builds the model and selects. linha_ is the
 * current row, and eof() fetches further batches only as the cursor reaches them. setField and
 * append change only the model in memory; post and remove write inside a Transaction. Rows can be
 * read or changed only after open(). Model errors reach the caller through falha as VekError.
 */
#include "core/db/XTable.h"
#include "core/db/ConverteSQL.h"
#include "core/db/Transaction.h"
#include "platform/VekError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

QString nomeDaTabela(const QString& nome)
{
    // The suffix is dropped in any letter case: "voz.db" becomes the table VOZ.
    QString t = nome.trimmed();
    if (t.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        t.chop(3);
    return NomeSQL(t);
}

} // namespace

TXTable::TXTable(const QString& tabela, const QString& conexao)
    : tabela_(nomeDaTabela(tabela))
    , conexao_(conexao)
{
}

TXTable::~TXTable() = default;

void TXTable::falha() const
{
    // The model's last error, or a message naming the table when there is none.
    const QSqlError e = modelo_ ? modelo_->lastError() : QSqlError();
    QString texto = TextoErroBanco(e);
    if (texto.isEmpty())
        texto = QStringLiteral("Erro na tabela %1.").arg(tabela_);
    throw VekError(texto);
}

void TXTable::setFiltro(const QString& campo, const QVariant& valor)
{
    // Qt's table model takes its filter as text: the value goes in through the
    // driver's own quoting, never as it came.
    const QString nome = NomeSQL(campo);
    if (valor.isNull()) {
        // A NULL value becomes IS NULL, since "= NULL" matches no row in SQL.
        condicoes_ << nome + QStringLiteral(" IS NULL");
        return;
    }
    if (!BancoAberto(conexao_))
        throw VekError(MsgBancoFechado);
    const QVariant v = ValorParaBanco(valor);
    // The field takes the normalized value's type, so the driver quotes a date as ISO text, the
    // same form bound values take.
    QSqlField f(nome, v.metaType());
    f.setValue(v);
    // The conditions are joined with AND at open().
    condicoes_ << nome + QStringLiteral(" = ") + ConexaoBanco(conexao_).driver()->formatValue(f);
}

void TXTable::limpaFiltro()
{
    condicoes_.clear();
}

void TXTable::setOrdem(const QString& campo, bool crescente)
{
    // open() splits this text at the space back into column and direction.
    ordem_ = NomeSQL(campo) + (crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

void TXTable::open()
{
    if (!BancoAberto(conexao_))
        throw VekError(MsgBancoFechado);
    close();
    // close() first drops any previous model, and its unwritten changes with it.
    modelo_ = std::make_unique<QSqlTableModel>(nullptr, ConexaoBanco(conexao_));
    modelo_->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // PostgreSQL keeps unquoted names in small letters, and Qt quotes the name.
    modelo_->setTable(MotorDaConexao(conexao_) == MotorBanco::PostgreSQL ? tabela_.toLower() : tabela_);
    // An empty record means setTable found no columns, which is taken as a missing table.
    if (modelo_->record().isEmpty())
        throw VekError(QStringLiteral("A tabela %1 não existe.").arg(tabela_));
    modelo_->setFilter(condicoes_.join(QStringLiteral(" AND ")));
    if (!ordem_.isEmpty()) {
        const QStringList partes = ordem_.split(u' ');
        // The order column must exist in the table, or coluna throws.
        modelo_->setSort(coluna(partes[0]), partes[1] == u"ASC" ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    if (!modelo_->select())
        falha();
    aberta_ = true;
    linha_ = 0;
}

void TXTable::close()
{
    modelo_.reset();
    aberta_ = false;
    linha_ = 0;
}

int TXTable::recordCount() const
{
    if (!aberta_)
        return 0;
    // Fetches every remaining batch, so the count covers the whole result and not only the rows
    // loaded so far.
    while (modelo_->canFetchMore())
        modelo_->fetchMore();
    return modelo_->rowCount();
}

bool TXTable::eof() const
{
    if (!aberta_)
        return true;
    // One more batch is fetched only when the cursor has reached the end of the loaded rows.
    if (linha_ >= modelo_->rowCount() && modelo_->canFetchMore())
        modelo_->fetchMore();
    return linha_ >= modelo_->rowCount();
}

void TXTable::first()
{
    linha_ = 0;
}

void TXTable::next()
{
    if (!eof())
        ++linha_;
}

int TXTable::coluna(const QString& nome) const
{
    const int c = modelo_ ? modelo_->record().indexOf(nome) : -1;
    if (c < 0)
        throw VekError(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome));
    return c;
}

void TXTable::exigeLinha() const
{
    if (eof())
        throw VekError(QStringLiteral("Não há registro atual na tabela %1.").arg(tabela_));
}

TXField TXTable::field(const QString& nome) const
{
    const int c = coluna(nome);
    exigeLinha();
    // EditRole gives the stored value rather than display text.
    return TXField(nome, modelo_->data(modelo_->index(linha_, c), Qt::EditRole));
}

void TXTable::setField(const QString& nome, const QVariant& valor)
{
    const int c = coluna(nome);
    exigeLinha();
    // The value is normalized before it is stored, so it is written the same way as a bound query
    // value.
    if (!modelo_->setData(modelo_->index(linha_, c), ValorParaBanco(valor), Qt::EditRole))
        falha();
}

void TXTable::append()
{
    if (!aberta_)
        throw VekError(QStringLiteral("A tabela %1 não está aberta.").arg(tabela_));
    // recordCount loads every row, so the new row lands after the real last one.
    linha_ = recordCount();
    if (!modelo_->insertRow(linha_))
        falha();
}

void TXTable::post()
{
    if (!aberta_)
        throw VekError(QStringLiteral("A tabela %1 não está aberta.").arg(tabela_));
    // All the pending rows or none.
    Transaction t(conexao_);
    // The commit is reached only when submitAll succeeded; falha throws before it.
    if (!modelo_->submitAll())
        falha();
    t.commit();
    // The model reads the rows again after writing.
    linha_ = qMin(linha_, recordCount());
}

void TXTable::cancel()
{
    if (aberta_)
        modelo_->revertAll();
    // On a closed table recordCount is 0, so the cursor goes back to row 0.
    linha_ = qMin(linha_, recordCount());
}

void TXTable::remove()
{
    exigeLinha();
    Transaction t(conexao_);
    if (!modelo_->removeRow(linha_) || !modelo_->submitAll()) {
        // revertAll undoes the removal in the model, along with every other unwritten change,
        // before the throw.
        modelo_->revertAll();
        falha();
    }
    t.commit();
    linha_ = qMin(linha_, recordCount());
}

QSqlTableModel* TXTable::model() const
{
    return modelo_.get();
}
