/*
 * Serves the billing list to a view from a vector of small per-call records, building the text of
 * a cell only when the view asks for it. Carrega reads an open query into that vector between
 * beginResetModel and endResetModel, and keeps the two callbacks that later turn the extension and
 * the number into display text. Codigo and LinhaDoCodigo translate between a row index and the
 * CODIGO key, and data also returns that key under PapelCodigo.
 */
#include "billing/ui/ModeloTarifacao.h"
#include "billing/FiltroTarifacao.h"
#include "calls/TextosChamada.h"
#include "core/db/XQuery.h"

void TModeloTarifacao::Carrega(TXQuery& q, TextoRamal ramal, TextoNumero numero)
{
    beginResetModel();
    linhas_.clear();
    ramal_ = std::move(ramal);
    numero_ = std::move(numero);
    // The query is read forward until eof, so it is used up when Carrega returns; a null TARIFA or
    // DURACAO is stored as -1.
    for (; !q.eof(); q.next()) {
        const TXField d = q.field("DURACAO");
        linhas_.push_back({q.field("CODIGO").asInteger(),
                           q.field("TARIFA").isNull() ? -1 : q.field("TARIFA").asInteger(),
                           q.field("SENHA").asLargeInt(),
                           d.isNull() ? -1 : d.asLargeInt(),
                           q.field("CUSTO").asFloat(),
                           q.field("DATA").asDate(),
                           q.field("HORA").asTime(),
                           quint16(q.field("RAMAL").asInteger()),
                           qint16(q.field("TRONCO").asInteger()),
                           q.field("NUMERO").asString().trimmed(),
                           q.field("DESTINO").asString().trimmed()});
    }
    // Releases the spare capacity left over from push_back growth, since the vector is kept until
    // the next load.
    linhas_.shrink_to_fit();
    endResetModel();
}

qint32 TModeloTarifacao::Codigo(int linha) const
{
    // Any row outside the list gives -1.
    return linha >= 0 && size_t(linha) < linhas_.size() ? linhas_[size_t(linha)].codigo : -1;
}

int TModeloTarifacao::LinhaDoCodigo(qint32 codigo) const
{
    // A linear scan: the first row with that code wins, and -1 means no row has it.
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].codigo == codigo)
            return int(i);
    return -1;
}

int TModeloTarifacao::rowCount(const QModelIndex& pai) const
{
    // A flat table: a valid parent has no child rows.
    return pai.isValid() ? 0 : int(linhas_.size());
}

int TModeloTarifacao::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QString TModeloTarifacao::texto(const Linha& l, int coluna) const
{
    switch (coluna) {
    case ColLinha: return CelulaTarifacao::Linha(l.tronco);
    // An empty std::function tests false, so without a callback the plain extension number or
    // plain number is shown.
    case ColRamal: return ramal_ ? ramal_(l.ramal) : QString::number(l.ramal);
    case ColNumero: return numero_ ? numero_(l.numero) : l.numero;
    case ColDestino: return l.destino;
    case ColSenha: return CelulaTarifacao::Senha(l.senha);
    case ColData: return l.data.isValid() ? l.data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    case ColHora: return l.hora.isValid() ? l.hora.toString(QStringLiteral("HH:mm:ss")) : QString();
    // A duration of -1, which comes from a null DURACAO, shows as a blank cell.
    case ColDuracao: return l.duracao < 0 ? QString() : TextoTempo(l.duracao);
    case ColTarifa: return CelulaTarifacao::Tarifa(l.tarifa);
    case ColCusto: return CelulaTarifacao::Custo(l.tarifa, l.custo);
    default: return {};
    }
}

QVariant TModeloTarifacao::data(const QModelIndex& indice, int papel) const
{
    // A negative row cast to size_t becomes a very large value, so it fails this check as well.
    if (!indice.isValid() || size_t(indice.row()) >= linhas_.size())
        return {};
    const Linha& l = linhas_[size_t(indice.row())];
    switch (papel) {
    case Qt::DisplayRole:
        return texto(l, indice.column());
    case Qt::TextAlignmentRole:
        // Only the Tarifa and Custo columns are right-aligned; the other columns use the view's
        // default alignment.
        return indice.column() == ColCusto || indice.column() == ColTarifa
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    case PapelCodigo:
        return l.codigo;
    default:
        return {};
    }
}

QVariant TModeloTarifacao::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // The titles are in Coluna order, so the column number indexes them directly; they are UTF-8
    // because some contain accented letters.
    static const char* const titulos[Colunas] = {"Lin.", "Ramal", "Número/Contato", "Destino", "Senha",
                                                 "Data", "Hora", "Duração", "Tarifa", "Custo"};
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= Colunas)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return QString::fromUtf8(titulos[secao]);
}
