/*
 * Reads the CHAMADAS call log by pages. LeFatiaChamadas counts the filtered rows, then reads one
 * slice. TModeloChamadas is a lazy table model: Lista reads only the first page and counts the
 * rest in the background, and the other pages are read on demand into a cache of at most
 * PaginasGuardadas pages. That cache is keyed by page number and evicts the least recently used
 * page. lePagina picks the shortest way to reach a page: an OFFSET from the start or end, or a key
 * comparison from the edge of a cached page. The shared geracao_ counter is changed by every clear
 * or re-list, so a count that finishes later is discarded. Cell text is built by fixed-format
 * helpers.
 */
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "calls/Chamada.h"
#include "calls/FiltroChamadas.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/ContagemParalela.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>

namespace {

// The list's columns, in the order leLinha reads them.
const QString NomesColunas[] = {
    QStringLiteral("CODIGO"), QStringLiteral("TIPO"), QStringLiteral("TRONCO"), QStringLiteral("RAMAL"),
    QStringLiteral("RAMALA"), QStringLiteral("NUMERO"), QStringLiteral("DESTINO"), QStringLiteral("SENHA"),
    QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("DURACAO"), QStringLiteral("TEM_VOZ"),
    QStringLiteral("RAMAL_LOG"), QStringLiteral("RAMALA_LOG")};
// The comma-joined column list used by every SELECT below.
const QString ColunasLista = QStringList(std::begin(NomesColunas), std::end(NomesColunas)).join(u',');

// Calls at the same second keep one order by their code, so pages never overlap.
// With an extension filter SQLite would walk the date index over the whole
// period for the order's sake; "+DATA" sends it to the extension indexes,
// which hold a small share of the period's calls, and a sort of those.
QString colunaData(bool porRamal)
{
    // The unary plus keeps SQLite from using an index on DATA for that term. Other engines, and
    // lists without an extension filter, use the plain column.
    return porRamal && MotorDaConexao() == MotorBanco::SQLite ? QStringLiteral("+DATA") : QStringLiteral("DATA");
}

QString ordemLista(bool crescente, bool porRamal)
{
    const QString data = colunaData(porRamal);
    // CODIGO as the last key makes the order total, which the key comparison in depoisDaChave
    // depends on.
    return crescente ? QStringLiteral(" ORDER BY %1 ASC,HORA ASC,CODIGO ASC").arg(data)
                     : QStringLiteral(" ORDER BY %1 DESC,HORA DESC,CODIGO DESC").arg(data);
}

// The rows past a known row in the direction read: a page next to one
// already read starts from its edge row's key instead of skipping rows.
QString depoisDaChave(bool crescente, bool porRamal)
{
    // A row-value comparison: ">" for ascending and "<" for descending reads, so only rows
    // strictly past the key row qualify.
    return QStringLiteral(" AND (%1,HORA,CODIGO) %2 (:chv_d,:chv_h,:chv_c)")
        .arg(colunaData(porRamal), crescente ? QStringLiteral(">") : QStringLiteral("<"));
}

LinhaChamadaDB leLinha(const TXQuery& q)
{
    // By position, named by the literals: a page is thousands of cells.
    const auto campo = [&q](int i) { return q.field(i, NomesColunas[i]); };
    LinhaChamadaDB l;
    // Null columns become markers: trunk 255, extensions 0xFFFF and password 255. The text helpers
    // below turn these into blank cells.
    l.Codigo = campo(0).asInteger();
    l.Tipo = quint8(campo(1).asInteger());
    const TXField tronco = campo(2);
    l.Tronco = tronco.isNull() ? 255 : tronco.asInteger();
    const TXField ramal = campo(3);
    l.Ramal = ramal.isNull() ? 0xFFFF : ramal.asInteger();
    const TXField ramalA = campo(4);
    l.RamalA = ramalA.isNull() ? 0xFFFF : ramalA.asInteger();
    l.Numero = campo(5).asString();
    const TXField destino = campo(6);
    // A null destination is kept apart from its text, so a missing destination can be told from an
    // empty one.
    l.DestinoNulo = destino.isNull();
    l.Destino = destino.asString();
    const TXField senha = campo(7);
    l.Senha = senha.isNull() ? 255 : senha.value().toLongLong();
    l.Data = campo(8).asDate();
    l.Hora = campo(9).asTime();
    l.Duracao = campo(10).asInteger();
    l.TemVoz = campo(11).asBoolean();
    l.RamalLog = campo(12).asString().trimmed();
    l.RamalALog = campo(13).asString().trimmed();
    return l;
}

// "HH:mm:ss" and "dd/MM/yyyy" written digit by digit: every cell of a page
// goes through them, and Qt reads its format text again on each call.
void poeDoisDigitos(QChar*& p, int v)
{
    *p++ = QChar(u'0' + v / 10);
    *p++ = QChar(u'0' + v % 10);
}

QString textoHora(int segundosDoDia)
{
    // Always eight characters, so hours are assumed below 100. For example, 3725 seconds gives 1,
    // 3725/60%60 = 2 and 3725%60 = 5, which is "01:02:05".
    QString r(8, Qt::Uninitialized);
    QChar* p = r.data();
    poeDoisDigitos(p, segundosDoDia / 3600);
    *p++ = u':';
    poeDoisDigitos(p, segundosDoDia / 60 % 60);
    *p++ = u':';
    poeDoisDigitos(p, segundosDoDia % 60);
    return r;
}

QString textoData(const QDate& d)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Invalid dates and years outside four digits go through QLocale, because the fast path writes
    // exactly four year digits.
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return br.toString(d, QStringLiteral("dd/MM/yyyy"));
    QString r(10, Qt::Uninitialized);
    QChar* p = r.data();
    poeDoisDigitos(p, d.day());
    *p++ = u'/';
    poeDoisDigitos(p, d.month());
    *p++ = u'/';
    // The year is written as its century and remainder, two digits each.
    poeDoisDigitos(p, d.year() / 100);
    poeDoisDigitos(p, d.year() % 100);
    return r;
}

} // namespace

void LigaValoresFiltro(TXQuery& q, const QVariantMap& valores)
{
    // Every named value produced by the filter is bound, and the filter text uses these same
    // names.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
}

TFatiaChamadas LeFatiaChamadas(const TRConfChamadas& f, const QDate& hoje, qint64 inicio, int quantos,
                               const ContaChamadasFiltro& conta)
{
    TFatiaChamadas r;
    QString filtro;
    QVariantMap valores;
    MontaFiltroChamadas(f, hoje, filtro, valores);
    // Both statements are asked for again and again (the web's pages): kept
    // prepared, and closed once read.
    if (conta) {
        // A counting callback, when given, replaces the COUNT query.
        r.Total = conta(filtro, valores);
    } else {
        TXQuery& c = ConsultaPreparada(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS") + filtro);
        LigaValoresFiltro(c, valores);
        c.open();
        // A count query that returns no row gives a total of 0.
        r.Total = c.eof() ? 0 : c.field(0).value().toLongLong();
        c.close();
    }
    // A negative start, a count of zero or less, or a start past the end returns no rows, but
    // Total is still filled.
    if (inicio < 0 || quantos <= 0 || inicio >= r.Total)
        return r;
    // For example, with Total 1000, inicio 900 and quantos 50: n = 50 and doFim = 50 < 900. The
    // read therefore runs in reversed order with OFFSET 50 LIMIT 50, which gets rows 949 down to
    // 900, and they are reversed back into 900 to 949.
    const qint64 n = qMin<qint64>(quantos, r.Total - inicio);
    // Past the middle the slice is read from the other end: a large OFFSET
    // walks every row it skips.
    const qint64 doFim = r.Total - inicio - n;
    const bool invertido = doFim < inicio;
    TXQuery& q = ConsultaPreparada(QStringLiteral("SELECT ") + ColunasLista + QStringLiteral(" FROM CHAMADAS") + filtro
                                   + ordemLista(invertido ? !f.OrdemCrescente : f.OrdemCrescente,
                                                f.ExibirSomenteRamal && f.ExibirRamal != 0xFFFF)
                                   + QStringLiteral(" LIMIT :lim_n OFFSET :lim_o"));
    LigaValoresFiltro(q, valores);
    q.bind(QStringLiteral("lim_n"), n).bind(QStringLiteral("lim_o"), invertido ? doFim : inicio);
    r.Linhas.reserve(n);
    for (q.open(); !q.eof(); q.next())
        r.Linhas.append(leLinha(q));
    q.close();
    if (invertido)
        std::reverse(r.Linhas.begin(), r.Linhas.end());
    return r;
}

QString TextoColunaChamada(const LinhaChamadaDB& l, int coluna)
{
    switch (coluna) {
    case TModeloChamadas::ColCodigo: return QString::number(l.Codigo);
    // A type beyond the names table shows blank.
    case TModeloChamadas::ColTipo: return l.Tipo < NomesTiposChamada.size() ? NomesTiposChamada[l.Tipo] : QString();
    case TModeloChamadas::ColLinha: {
        // Trunks of 16 and above, including the null marker 255, are blank. Others show 1-based
        // with two digits, so trunk 0 gives "01" and trunk 15 gives "16".
        if (l.Tronco >= 16)
            return {};
        if (l.Tronco < 0)
            return QStringLiteral("%1").arg(l.Tronco + 1, 2, 10, QLatin1Char('0'));
        QString r(2, Qt::Uninitialized);
        QChar* p = r.data();
        poeDoisDigitos(p, l.Tronco + 1);
        return r;
    }
    case TModeloChamadas::ColRamal: return QString::number(l.Ramal);
    // The logged extension name takes the place of the number when one was recorded.
    case TModeloChamadas::ColNumero: return l.RamalALog.isEmpty() ? l.Numero : l.RamalALog;
    case TModeloChamadas::ColDestino: return l.DestinoNulo ? QString() : l.Destino;
    // Passwords of 100 and above, including the null marker 255, are blank; lower ones get two
    // digits.
    case TModeloChamadas::ColSenha: return l.Senha < 100 ? QStringLiteral("%1").arg(l.Senha, 2, 10, QLatin1Char('0')) : QString();
    case TModeloChamadas::ColData: return textoData(l.Data);
    case TModeloChamadas::ColHora: return l.Hora.isValid() ? textoHora(l.Hora.msecsSinceStartOfDay() / 1000) : QString();
    // A duration of a day or more shows as the time of day it reaches.
    case TModeloChamadas::ColDuracao: return textoHora(int((qint64(l.Duracao) % 86400 + 86400) % 86400));
    default: return {};
    }
}

TModeloChamadas::TModeloChamadas(QObject* parent) : QAbstractTableModel(parent)
{
    // The cell text starts as TextoColunaChamada, and data() falls back to it if TextoCelula is
    // cleared.
    TextoCelula = TextoColunaChamada;
}

TModeloChamadas::~TModeloChamadas()
{
    // Changing the shared generation makes a background count that is still running find a
    // different value, so its result is discarded.
    ++*geracao_;
}

void TModeloChamadas::Limpa()
{
    beginResetModel();
    ++*geracao_;
    aberto_ = false;
    total_ = 0;
    exato_ = true;
    paginas_.clear();
    usoPaginas_.clear();
    endResetModel();
}

void TModeloChamadas::Lista(const TRConfChamadas& f, const QDate& hoje)
{
    Limpa();
    conf_ = f;
    hoje_ = hoje;
    filtro_.clear();
    valores_.clear();
    MontaFiltroChamadas(f, hoje, filtro_, valores_);
    crescente_ = f.OrdemCrescente;
    // The first page alone: a count over a large log takes seconds, so it
    // runs apart and the list shows at once.
    total_ = 0;
    // With exato_ false, lePagina asks for a full page instead of clipping to total_.
    exato_ = false;
    QList<LinhaChamadaDB> primeira = lePagina(0);
    beginResetModel();
    total_ = int(primeira.size());
    // A first page shorter than TamanhoPagina is the whole list, so no count is needed.
    exato_ = total_ < TamanhoPagina;
    aberto_ = true;
    guardaPagina(0, std::move(primeira));
    endResetModel();
    if (exato_)
        emit Contado(total_);
    else
        contaEmSegundoPlano();
}

void TModeloChamadas::contaEmSegundoPlano()
{
    // The generation at launch travels with the count, and recebeTotal discards the result if
    // another Lista, Limpa or fetchMore has changed it since.
    const int geracao = *geracao_;
    TContagemParalela(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS") + filtro_, valores_)
        .ContaEmSegundoPlano(this, geracao_, geracao, [this, geracao](int total) { recebeTotal(geracao, total); });
}

void TModeloChamadas::recebeTotal(int geracao, int total)
{
    // A result is ignored when it is stale, when the list is closed or already exact, or when the
    // count failed (a negative total).
    if (geracao != *geracao_ || !aberto_ || exato_ || total < 0)
        return;
    // A larger total appends rows, a smaller one drops every cached page, and an equal one only
    // marks the count exact.
    if (total > total_) {
        beginInsertRows({}, total_, total - 1);
        total_ = total;
        exato_ = true;
        endInsertRows();
    } else if (total < total_) {
        // Rows deleted since the pages were read.
        beginResetModel();
        total_ = total;
        exato_ = true;
        paginas_.clear();
        usoPaginas_.clear();
        endResetModel();
    }
    exato_ = true;
    emit Contado(total_);
}

bool TModeloChamadas::canFetchMore(const QModelIndex& parent) const
{
    // More rows can be fetched only while the total is not exact; views call fetchMore as they
    // scroll to the end.
    return !parent.isValid() && aberto_ && !exato_;
}

void TModeloChamadas::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // While the total is not exact it only grows by full pages, so total_ / TamanhoPagina is the
    // first unread page. With total_ = 2 × TamanhoPagina this reads page 2.
    const int numero = total_ / TamanhoPagina;
    const QList<LinhaChamadaDB>* p = pagina(numero);
    if (!p)
        return;
    const int novo = numero * TamanhoPagina + int(p->size());
    // A short page means the end of the list has been reached.
    if (p->size() < TamanhoPagina)
        exato_ = true;
    if (novo > total_) {
        beginInsertRows({}, total_, novo - 1);
        total_ = novo;
        endInsertRows();
    }
    if (exato_) {
        // The end was found by reading, so the generation is changed and the background count is
        // then ignored.
        ++*geracao_;
        emit Contado(total_);
    }
}

void TModeloChamadas::Relista()
{
    // Lists again with the same filter and day, but only while a list is open.
    if (aberto_)
        Lista(conf_, hoje_);
}

int TModeloChamadas::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : total_;
}

int TModeloChamadas::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TotalColunas;
}

QVariant TModeloChamadas::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* titulos[TotalColunas] = {"Código", "Tipo", "Linha", "Ramal/Usuário", "Número/Contato",
                                                "Destino", "Senha", "Data", "Hora", "Duração", "Voz"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < TotalColunas)
        return QString::fromUtf8(titulos[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TModeloChamadas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::UserRole))
        return {};
    const LinhaChamadaDB* l = Linha(index.row());
    if (!l)
        return {};
    // UserRole gives the call code in every column. The voice column gives its boolean flag in
    // both roles.
    if (role == Qt::UserRole || index.column() == ColVoz)
        return index.column() == ColVoz ? QVariant(l->TemVoz) : QVariant(l->Codigo);
    return TextoCelula ? TextoCelula(*l, index.column()) : TextoColunaChamada(*l, index.column());
}

const LinhaChamadaDB* TModeloChamadas::Linha(int posicao) const
{
    // May read the page from the database. A position outside the list, or a failed read, gives
    // null.
    if (posicao < 0 || posicao >= total_)
        return nullptr;
    const QList<LinhaChamadaDB>* p = pagina(posicao / TamanhoPagina);
    const int i = posicao % TamanhoPagina;
    // A page shorter than expected, for example after rows were deleted, gives null for the
    // missing positions.
    return p && i < p->size() ? &(*p)[i] : nullptr;
}

const QList<LinhaChamadaDB>* TModeloChamadas::pagina(int numero) const
{
    // A cached page moves to the end of the usage list, which makes it the last one evicted.
    if (auto it = paginas_.find(numero); it != paginas_.end()) {
        usoPaginas_.removeOne(numero);
        usoPaginas_.append(numero);
        return &it.value();
    }
    // After a read error aberto_ is false, so no further reads happen until Lista runs again.
    if (!aberto_)
        return nullptr;
    try {
        return guardaPagina(numero, lePagina(numero));
    } catch (...) {
        // Read while painting: the window reports it once the painting is over.
        const QString texto = failureMessage(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), std::current_exception());
        auto* modelo = const_cast<TModeloChamadas*>(this);
        // Queued, so the signal is delivered only after the current painting has returned.
        QMetaObject::invokeMethod(modelo, [modelo, texto] { emit modelo->FalhaLeitura(texto); }, Qt::QueuedConnection);
        modelo->aberto_ = false;
        return nullptr;
    }
}

QList<LinhaChamadaDB> TModeloChamadas::lePagina(int numero) const
{
    QList<LinhaChamadaDB> linhas;
    const int inicio = numero * TamanhoPagina;
    // While the total is not exact a full page is asked for; once it is exact, the request is
    // clipped to the rows left.
    const int quantos = exato_ ? qMin(TamanhoPagina, total_ - inicio) : TamanhoPagina;
    // The read starts at the nearest known edge: the start of the list, its
    // end once counted, or a row of a page kept in memory; only the rows in
    // between are skipped by OFFSET, none when scrolling page by page.
    int salto = inicio;
    bool invertido = false;
    const LinhaChamadaDB* chave = nullptr;
    // Once the total is known, reading from the end is chosen when fewer rows lie after the page
    // than before it.
    if (exato_ && total_ - inicio - quantos < salto) {
        salto = total_ - inicio - quantos;
        invertido = true;
    }
    for (auto it = paginas_.cbegin(); it != paginas_.cend(); ++it) {
        const QList<LinhaChamadaDB>& p = it.value();
        if (p.isEmpty())
            continue;
        // For a cached page before this one, s counts the rows between its last row and the page's
        // start. For example, with TamanhoPagina 100 and page 3 cached full, reading page 4 gives
        // s = 400 − 400 = 0, so the read starts after page 3's last row without skipping any.
        if (it.key() < numero) {
            const int s = inicio - (it.key() * TamanhoPagina + int(p.size()));
            if (s >= 0 && s < salto) {
                salto = s;
                invertido = false;
                chave = &p.last();
            }
        } else if (it.key() > numero) {
            // For a cached page after this one, s counts the rows between the requested page's end
            // and that page's first row, which is read backwards from.
            const int s = it.key() * TamanhoPagina - (inicio + quantos);
            if (s >= 0 && s < salto) {
                salto = s;
                invertido = true;
                chave = &p.first();
            }
        }
    }
    const bool porRamal = conf_.ExibirSomenteRamal && conf_.ExibirRamal != 0xFFFF;
    // A backward read flips the sort order, and the rows are reversed once read.
    const bool crescente = invertido ? !crescente_ : crescente_;
    TXQuery q(QStringLiteral("SELECT ") + ColunasLista + QStringLiteral(" FROM CHAMADAS") + filtro_
              + (chave ? depoisDaChave(crescente, porRamal) : QString()) + ordemLista(crescente, porRamal)
              + QStringLiteral(" LIMIT :lim_n OFFSET :lim_o"));
    LigaValoresFiltro(q, valores_);
    if (chave)
        q.bind(QStringLiteral("chv_d"), chave->Data).bind(QStringLiteral("chv_h"), chave->Hora)
            .bind(QStringLiteral("chv_c"), chave->Codigo);
    q.bind(QStringLiteral("lim_n"), quantos).bind(QStringLiteral("lim_o"), salto);
    linhas.reserve(quantos);
    for (q.open(); !q.eof(); q.next())
        linhas.append(leLinha(q));
    if (invertido)
        std::reverse(linhas.begin(), linhas.end());
    // Every database read of a page is counted here.
    ++paginasLidas_;
    return linhas;
}

const QList<LinhaChamadaDB>* TModeloChamadas::guardaPagina(int numero, QList<LinhaChamadaDB> linhas) const
{
    // When the cache is full, the least recently used page is dropped first.
    if (usoPaginas_.size() >= PaginasGuardadas)
        paginas_.remove(usoPaginas_.takeFirst());
    usoPaginas_.append(numero);
    // The returned pointer points into paginas_ and stays valid until that page is evicted or the
    // cache is cleared.
    return &(paginas_[numero] = std::move(linhas));
}

int TModeloChamadas::Posicao(qint32 codigo)
{
    // With no open list, or a code of 0 or less, the result is -1.
    if (!aberto_ || codigo <= 0)
        return -1;
    // Pages in memory are searched first, which needs no database read.
    for (auto it = paginas_.cbegin(); it != paginas_.cend(); ++it)
        for (int i = 0; i < it.value().size(); ++i)
            if (it.value()[i].Codigo == codigo)
                return it.key() * TamanhoPagina + i;
    // Rows listed before it, by the list's order.
    int posicao = -1;
    guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] {
        // The call's date and time are read under the same filter; a call the filter excludes
        // leaves the position at -1.
        TXQuery c(QStringLiteral("SELECT DATA,HORA FROM CHAMADAS") + filtro_ + QStringLiteral(" AND CODIGO = :pos_c"));
        LigaValoresFiltro(c, valores_);
        c.bind(QStringLiteral("pos_c"), codigo);
        c.open();
        if (c.eof())
            return;
        const QVariant data = c.field(0).value();
        const QVariant hora = c.field(1).value();
        c.close();
        // Counts the rows that the list's order puts before this call, using the same date, time
        // and code tie-breaks as ordemLista.
        const QString antes = crescente_
            ? QStringLiteral(" AND (DATA < :pos_d OR (DATA = :pos_d2 AND (HORA < :pos_h OR (HORA = :pos_h2 AND CODIGO < :pos_c))))")
            : QStringLiteral(" AND (DATA > :pos_d OR (DATA = :pos_d2 AND (HORA > :pos_h OR (HORA = :pos_h2 AND CODIGO > :pos_c))))");
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS") + filtro_ + antes);
        LigaValoresFiltro(q, valores_);
        q.bind(QStringLiteral("pos_d"), data).bind(QStringLiteral("pos_d2"), data)
            .bind(QStringLiteral("pos_h"), hora).bind(QStringLiteral("pos_h2"), hora)
            .bind(QStringLiteral("pos_c"), codigo);
        q.open();
        posicao = q.field(0).asInteger();
    });
    // A position past the rows known so far grows the row count to include it, so the view can
    // scroll to that row.
    if (posicao >= total_ && !exato_) {
        beginInsertRows({}, total_, posicao);
        total_ = posicao + 1;
        endInsertRows();
    }
    return posicao;
}
