/*
 * A paged table model of the phone book. Lista builds the table, WHERE text and bound values from
 * the filter into tabela_, onde_ and valores_, chooses the order, and reads the first page. If
 * more rows remain it starts a background count tagged with a generation number. fetchMore appends
 * later pages from those same stored pieces. recebeTotal accepts a count only for the current
 * generation and only while the total is still unknown. fim_ says whether the view may fetch more;
 * conhecido_ says whether total_ is final.
 */
#include "records/contacts/ModeloAgenda.h"

#include "core/db/BancoDados.h"
#include "core/db/ContagemParalela.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"


namespace {
// Stripped from the filter's text when present, so the count can reuse onde_ and paging can append
// its own order.
const QString OrdemAgenda = QStringLiteral(" ORDER BY NOME,EMPRESA");

// Each map key is a placeholder name used in onde_.
void LigaValoresAgenda(TXQuery& q, const QVariantMap& valores)
{
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
}
} // namespace

TModeloAgenda::TModeloAgenda(QObject* parent) : QAbstractTableModel(parent) {}

void TModeloAgenda::Lista(const TRConfAgenda& filtro, const TLeitorAgenda& leitor)
{
    // A count still running for an earlier list carries an older number and is dropped in
    // recebeTotal.
    const int geracao = ++*geracao_;
    // Emptied and marked finished first, so a throw below leaves an empty list with nothing to
    // fetch.
    beginResetModel();
    linhas_.clear();
    total_ = 0;
    conhecido_ = true;
    fim_ = true;
    try {
        QString onde;
        MontaFiltroAgenda(filtro, leitor, onde, valores_, &tabela_);
        onde_ = onde.endsWith(OrdemAgenda) ? onde.chopped(OrdemAgenda.size()) : onde;
        // On PostgreSQL a search of three letters or more reads its rows
        // through the trigram indexes and sorts them: walking the name index
        // in order would read most of the table first when the matches sort late.
        ordem_ = MotorDaConexao() == MotorBanco::PostgreSQL && filtro.TextoBusca.trimmed().size() >= 3
                     ? QStringLiteral(" ORDER BY NOME||'',EMPRESA")
                     : OrdemAgenda;
        // One row past the page tells whether there are more.
        linhas_ = lePagina(0, TamanhoPagina + 1);
        // Example: 101 rows read means more exist, and the 101st is dropped so 100 show; 100 or
        // fewer means the end.
        fim_ = linhas_.size() <= TamanhoPagina;
        if (!fim_)
            linhas_.removeLast();
        // Known only when everything fit on the first page; then total_ is the row count.
        conhecido_ = fim_;
        total_ = int(linhas_.size());
    } catch (...) {
        linhas_.clear();
        total_ = 0;
        fim_ = true;
        // endResetModel must pair with beginResetModel before the exception leaves.
        endResetModel();
        throw;
    }
    endResetModel();
    if (conhecido_)
        return;
    // Counts with the same WHERE text and bound values as the pages.
    TContagemParalela(QStringLiteral("SELECT COUNT(*) FROM CONTATOS WHERE") + onde_, valores_)
        .ContaEmSegundoPlano(this, geracao_, geracao, [this, geracao](int total) { recebeTotal(geracao, total); });
}

void TModeloAgenda::recebeTotal(int geracao, int total)
{
    // Dropped after a newer Lista, or when fetchMore reached the end first and already set the
    // total.
    if (geracao != *geracao_ || conhecido_)
        return;
    // A negative total is taken as a failed count.
    if (total < 0) {
        emit FalhaLeitura(QStringLiteral("Não foi possível contar os contatos."));
        return;
    }
    // Rows written meanwhile: the count never says less than what is shown.
    total_ = qMax(total, int(linhas_.size()));
    conhecido_ = true;
    emit Contado(total_);
}

QList<TLinhaAgenda> TModeloAgenda::lePagina(int inicio, int quantas) const
{
    // CODIGO as the last sort key gives rows with the same name and company a fixed order, so
    // OFFSET paging neither repeats nor skips them.
    TXQuery q(QStringLiteral("SELECT CODIGO,NOME,TEL_PRINCIPAL,EMPRESA FROM ") + tabela_ + QStringLiteral(" WHERE") + onde_
              + ordem_ + QStringLiteral(",CODIGO LIMIT :limite_agenda OFFSET :inicio_agenda"));
    LigaValoresAgenda(q, valores_);
    q.bind(QStringLiteral("limite_agenda"), quantas).bind(QStringLiteral("inicio_agenda"), inicio);
    QList<TLinhaAgenda> linhas;
    for (q.open(); !q.eof(); q.next())
        linhas << TLinhaAgenda{q.field(0).asInteger(), q.field(1).asString().trimmed(), q.field(2).asString().trimmed(),
                               q.field(3).asString().trimmed()};
    return linhas;
}

qint32 TModeloAgenda::Codigo(int linha) const
{
    // -1 for any row outside those read so far.
    return linha >= 0 && linha < linhas_.size() ? linhas_[linha].Codigo : -1;
}

int TModeloAgenda::Linha(qint32 codigo) const
{
    // Linear search over the rows read so far; unread rows are not found.
    for (int i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].Codigo == codigo)
            return i;
    return -1;
}

int TModeloAgenda::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int TModeloAgenda::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant TModeloAgenda::data(const QModelIndex& index, int role) const
{
    // Only display text; any row beyond those read gives nothing.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= linhas_.size())
        return {};
    const TLinhaAgenda& l = linhas_[index.row()];
    switch (index.column()) {
    case 0:
        return QString::number(l.Codigo);
    case 1:
        return l.Nome;
    case 2:
        return l.Telefone;
    case 3:
        return l.Empresa;
    default:
        return {};
    }
}

QVariant TModeloAgenda::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const titulos[] = {"Código", "Nome", "Telefone", "Empresa"};
    return section >= 0 && section < 4 ? QString::fromUtf8(titulos[section]) : QVariant();
}

bool TModeloAgenda::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !fim_;
}

void TModeloAgenda::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    QList<TLinhaAgenda> novas;
    try {
        // Continues at the rows already read: with 100 read, offset 100, asking for 101 to learn
        // whether more follow.
        novas = lePagina(int(linhas_.size()), TamanhoPagina + 1);
    } catch (const VekError& e) {
        // The list ends where it is until listed again.
        fim_ = true;
        // fim_ was set above, so canFetchMore stays false until the next Lista.
        emit FalhaLeitura(e.message());
        return;
    }
    fim_ = novas.size() <= TamanhoPagina;
    if (!fim_)
        novas.removeLast();
    // An empty page inserts no rows, but fim_ is already updated.
    if (novas.isEmpty())
        return;
    // Example: 100 rows plus 100 new inserts rows 100 to 199.
    beginInsertRows({}, int(linhas_.size()), int(linhas_.size() + novas.size()) - 1);
    linhas_ += novas;
    endInsertRows();
    // Reaching the end before the count arrives fixes the total from the rows read; the late count
    // is then ignored by recebeTotal.
    if (!conhecido_ && fim_) {
        total_ = int(linhas_.size());
        conhecido_ = true;
        emit Contado(total_);
    }
}
