/*
 * Reads stored events for the event lists. LeLinhaEvento maps a query row to a TLinhaEvento, and
 * the Texto*Evento functions and DetalheAcesso turn a row into display texts. TModeloEventos is a
 * table model that reads a page at a time, starting each page after the last row held, by the key
 * (DATA,HORA,CODIGO); when the filter has two parts it runs one query per part and merges them
 * with UNION. SalvaListaEventos writes the whole filtered list as fixed-width text. Abre and
 * SalvaListaEventos both store the waiting event queue first, so events still held in memory are
 * in the database before it is read.
 */
#include "records/events/ListaEventos.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "records/events/Evento.h"
#include "records/events/FilaEventos.h"
#include "records/events/FiltroEventos.h"
#include "records/events/NomesEventos.h"

#include <QFile>
#include <QSaveFile>

namespace {
QString textoTag(qint32 rfid)
{
    // A tag of zero means none and shows as an empty text.
    return rfid == 0 ? QString() : QString::number(rfid);
}
} // namespace

TLinhaEvento LeLinhaEvento(const TXQuery& q)
{
    TLinhaEvento l;
    l.CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
    l.TIPO = q.field(QStringLiteral("TIPO")).asInteger();
    l.DESCRICAO = q.field(QStringLiteral("DESCRICAO")).asString();
    l.RAMAL = quint16(q.field(QStringLiteral("RAMAL")).asInteger());
    l.RAMALA = quint16(q.field(QStringLiteral("RAMALA")).asInteger());
    l.NUMERO = q.field(QStringLiteral("NUMERO")).asString();
    l.DATA = q.field(QStringLiteral("DATA")).asDate();
    l.HORA = q.field(QStringLiteral("HORA")).asTime();
    // The logical names are trimmed so that a blank column reads as empty, which the text
    // functions take to mean the physical index.
    l.RAMAL_LOG = q.field(QStringLiteral("RAMAL_LOG")).asString().trimmed();
    l.RAMALA_LOG = q.field(QStringLiteral("RAMALA_LOG")).asString().trimmed();
    l.RFID = q.field(QStringLiteral("RFID")).asInteger();
    l.TEM_FOTO = q.field(QStringLiteral("TEM_FOTO")).asBoolean();
    return l;
}

namespace {
const QString ColunasListaEventos =
    QStringLiteral("SELECT CODIGO,TIPO,DESCRICAO,RAMAL,RAMALA,NUMERO,DATA,HORA,RAMAL_LOG,RAMALA_LOG,RFID,TEM_FOTO FROM EVENTOS");

QString ordemListaEventos(bool crescente)
{
    // CODIGO breaks ties between events of the same second, making the order total, so that
    // resuming after the last row neither skips nor repeats any.
    return crescente ? QStringLiteral(" ORDER BY DATA ASC,HORA ASC,CODIGO ASC")
                     : QStringLiteral(" ORDER BY DATA DESC,HORA DESC,CODIGO DESC");
}

// A page of the list: each part of the filter read from its own index in the
// list's order (an OR of two columns would be a union of index walks and a
// sort of all its rows), past the last row listed, then merged.
QString consultaPaginaEventos(const QStringList& partes, bool crescente, bool continua)
{
    const QString ordem = ordemListaEventos(crescente);
    QStringList consultas;
    for (int i = 0; i < partes.size(); ++i) {
        // Each part gets placeholders of its own (ult_d0, ult_d1, …), which carregaPagina binds to
        // the same last row.
        const QString depois = continua ? QStringLiteral(" AND (DATA,HORA,CODIGO) %1 (:ult_d%2,:ult_h%2,:ult_c%2)")
                                              .arg(crescente ? QStringLiteral(">") : QStringLiteral("<"))
                                              .arg(i)
                                        : QString();
        // Each part is limited to a page. Example: with two parts and a page of N, each returns up
        // to N rows, the union is sorted again, and the outer LIMIT keeps N.
        consultas << ColunasListaEventos + partes[i] + depois + ordem + QStringLiteral(" LIMIT :limite%1").arg(i);
    }
    if (consultas.size() == 1)
        return consultas.first();
    for (int i = 0; i < consultas.size(); ++i)
        consultas[i] = QStringLiteral("SELECT * FROM (%1) AS PARTE%2").arg(consultas[i]).arg(i);
    // UNION, not UNION ALL: a row whose extension is both the place and the authoriser comes out
    // of both parts but is listed once.
    return consultas.join(QStringLiteral(" UNION ")) + ordem + QStringLiteral(" LIMIT :limite");
}
} // namespace

QString TextoLocalEvento(const TLinhaEvento& l)
{
    // Kind 8 shows the lock numbered by RAMAL rather than an extension name.
    if (l.TIPO == 8)
        return QStringLiteral("Fechadura0") + QString::number(l.RAMAL);
    // A logical name is resolved to its physical index; when no name is found for it, the logical
    // text itself is shown.
    const quint16 indice = l.RAMAL_LOG.isEmpty() ? l.RAMAL : RamalFisico(l.RAMAL_LOG);
    const QString t = NomeRamalEvento(indice, QString(), QString());
    return t.isEmpty() ? l.RAMAL_LOG : t;
}

QString TextoAutorizadoEvento(const TLinhaEvento& l)
{
    quint16 indice = l.RAMALA;
    if (!l.RAMALA_LOG.isEmpty()) {
        const quint16 f = RamalFisico(l.RAMALA_LOG);
        // A logical name that resolves to nothing (0xFFFF) leaves the stored RAMALA in use.
        if (f != 0xFFFF)
            indice = f;
    }
    if (l.TIPO == 8)
        return NomeRamalEvento(indice, QStringLiteral("Interface"), textoTag(l.RFID));
    const QString t = NomeRamalEvento(indice, QString(), textoTag(l.RFID));
    return t.isEmpty() ? l.RAMALA_LOG : t;
}

QString TextoNumeroEvento(const TLinhaEvento& l, bool Acessos)
{
    if (Acessos) {
        // In the access list kinds 7 and 8 hold a result code: any non-zero integer gives
        // "Correto", while "0" or a non-number gives "Erro".
        if (l.TIPO == 7 || l.TIPO == 8) {
            bool ok = false;
            const int n = l.NUMERO.toInt(&ok);
            return ok && n != 0 ? QStringLiteral("Correto") : QStringLiteral("Erro");
        }
        return NomeRamalEvento(0xFFFF, l.NUMERO, QString());
    }
    // Kinds 0 to 2 hold a user in NUMERO, and kinds 5 to 8 a state.
    if (l.TIPO >= 0 && l.TIPO <= 2)
        return NomeUsuarioEvento(l.NUMERO);
    if (l.TIPO >= 5 && l.TIPO <= 8)
        return TextoEstadoEvento(l.TIPO, l.NUMERO);
    return NomeRamalEvento(0xFFFF, l.NUMERO, QString());
}

TDetalheAcesso DetalheAcesso(const TLinhaEvento& l)
{
    TDetalheAcesso d;
    QString c;
    QString r;
    // Kind 8 keeps its code in RAMALA, kind 7 only an extension, and the other kinds both an
    // extension and a code in NUMERO.
    if (l.TIPO == 8) {
        c = QString::number(l.RAMALA);
    } else if (l.TIPO == 7) {
        r = RamalFlexivel(l.RAMALA);
    } else {
        r = RamalFlexivel(l.RAMALA);
        c = l.NUMERO;
    }
    QString n;
    if (!c.isEmpty())
        n = NomeRamalEvento(0xFFFF, c, QString());
    else if (!r.isEmpty())
        n = NomeRamalEvento(0xFFFF, r, QString());
    bool numero = false;
    n.toLongLong(&numero);
    // A name that parses as a whole number is only the number given back, so details are shown
    // only for a real name.
    if (!n.isEmpty() && !numero) {
        d.Detalhes = true;
        d.Codigo = c;
        d.Nome = n;
    }
    // The reference prefers the code and falls back to the extension.
    d.Referencia = c.isEmpty() ? r : c;
    if (l.TIPO == 8) {
        d.Ramal = QStringLiteral("Fechadura0") + QString::number(l.RAMAL);
        d.Autorizador = NomeRamalEvento(l.RAMALA, QStringLiteral("Interface"), QString());
    } else {
        d.Ramal = NomeRamalEvento(l.RAMAL, QString(), QString());
        d.Autorizador = NomeRamalEvento(l.RAMALA, QString(), textoTag(l.RFID));
    }
    return d;
}

void MontaConsultaEventos(const TRConfEventos& f, QString& Sql, QVariantMap& Valores)
{
    QString where;
    MontaFiltroEventos(f, where, Valores);
    // The whole filter as one text in one order, with no paging and no split into parts.
    Sql = ColunasListaEventos + where + ordemListaEventos(f.OrdemCrescente);
}

TModeloEventos::TModeloEventos(const QList<Coluna>& Colunas, bool Acessos, QObject* parent)
    : QAbstractTableModel(parent), colunas_(Colunas), acessos_(Acessos)
{
}

void TModeloEventos::Abre(const TRConfEventos& Filtro)
{
    // Waiting events go to the database first so that the list includes them.
    DescarregaFilaEventos();
    QVariantMap valores;
    const QStringList partes = MontaPartesFiltroEventos(Filtro, Clock::today(), valores);
    beginResetModel();
    linhas_.clear();
    partes_ = partes;
    crescente_ = Filtro.OrdemCrescente;
    valores_ = valores;
    aberto_ = true;
    fim_ = false;
    try {
        carregaPagina();
    } catch (...) {
        aberto_ = false;
        fim_ = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

void TModeloEventos::Fecha()
{
    beginResetModel();
    linhas_.clear();
    aberto_ = false;
    fim_ = true;
    endResetModel();
}

void TModeloEventos::carregaPagina()
{
    // Rows already held mean this page continues after the last of them.
    const bool continua = !linhas_.empty();
    TXQuery q(consultaPaginaEventos(partes_, crescente_, continua));
    for (auto it = valores_.cbegin(); it != valores_.cend(); ++it)
        q.bind(it.key().mid(1), it.value());
    for (int i = 0; i < partes_.size(); ++i) {
        q.bind(QStringLiteral("limite%1").arg(i), TamanhoPagina);
        if (continua) {
            const TLinhaEvento& u = linhas_.back();
            q.bind(QStringLiteral("ult_d%1").arg(i), u.DATA).bind(QStringLiteral("ult_h%1").arg(i), u.HORA)
                .bind(QStringLiteral("ult_c%1").arg(i), u.CODIGO);
        }
    }
    if (partes_.size() > 1)
        q.bind(QStringLiteral("limite"), TamanhoPagina);
    int lidas = 0;
    for (q.open(); !q.eof(); q.next()) {
        linhas_.push_back(LeLinhaEvento(q));
        ++lidas;
    }
    // A short page means there is nothing further; a page of exactly TamanhoPagina rows costs one
    // more read to find the end.
    fim_ = lidas < TamanhoPagina;
}

int TModeloEventos::rowCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : int(linhas_.size());
}

int TModeloEventos::columnCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : int(colunas_.size());
}

QVariant TModeloEventos::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= int(linhas_.size()))
        return {};
    const TLinhaEvento& l = linhas_[size_t(i.row())];
    const Coluna c = colunas_[i.column()];
    // The photo flag is given for any column of the row.
    if (role == PapelTemFoto)
        return l.TEM_FOTO;
    if (role != Qt::DisplayRole)
        return {};
    try {
        switch (c) {
        case Tipo: return NomeTipoEvento(l.TIPO);
        case Local: return TextoLocalEvento(l);
        case Autorizado: return TextoAutorizadoEvento(l);
        case Numero: return TextoNumeroEvento(l, acessos_);
        case Data: return l.DATA.toString(QStringLiteral("dd/MM/yyyy"));
        case Hora: return l.HORA.toString(QStringLiteral("hh:mm:ss"));
        case Foto: return QString();
        }
    } catch (...) {
        return {};
    }
    return {};
}

QVariant TModeloEventos::headerData(int s, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || s < 0 || s >= colunas_.size())
        return {};
    static const QStringList titulos{QStringLiteral("Tipo"), QStringLiteral("Local/Ramal"), QStringLiteral("Autorizado por"),
                                     QStringLiteral("Número/Código"), QStringLiteral("Data"), QStringLiteral("Hora"),
                                     QStringLiteral("Foto")};
    // The column's value indexes the titles, so their order must follow the Coluna enum.
    return titulos[colunas_[s]];
}

bool TModeloEventos::canFetchMore(const QModelIndex& p) const
{
    // Only the top level has rows, and only an open list with more to read can fetch.
    return !p.isValid() && aberto_ && !fim_;
}

void TModeloEventos::fetchMore(const QModelIndex& p)
{
    if (!canFetchMore(p))
        return;
    const int antes = int(linhas_.size());
    try {
        carregaPagina();
    } catch (...) {
        // A failed page drops whatever it had appended and stops further fetching; the rows
        // already shown stay.
        linhas_.resize(size_t(antes));
        fim_ = true;
        return;
    }
    const int depois = int(linhas_.size());
    if (depois > antes) {
        // Rows were added behind the view's back: announce them.
        std::vector<TLinhaEvento> novas(linhas_.begin() + antes, linhas_.end());
        linhas_.resize(size_t(antes));
        beginInsertRows({}, antes, depois - 1);
        linhas_.insert(linhas_.end(), novas.begin(), novas.end());
        endInsertRows();
    }
}

void SalvaListaEventos(const TRConfEventos& Filtro, const QString& Arquivo)
{
    // With no database open nothing is written and no error is raised.
    if (!VerificaBancoAberto())
        return;
    DescarregaFilaEventos();
    QString sql;
    QVariantMap valores;
    MontaConsultaEventos(Filtro, sql, valores);
    TXQuery q(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key().mid(1), it.value());
    QStringList linhas;
    const auto linha = [](const QStringList& campos) {
        // Column widths in the order Tipo, Local, Autorizado, Número, Data, Início.
        static const int larguras[] = {15, 15, 15, 19, 12, 10};
        QStringList r;
        for (int i = 0; i < 6; ++i)
            r << FormataTexto(larguras[i], campos[i]);
        return r.join(u' ');
    };
    q.open();
    // The heading is written only when there is at least one row; an empty result writes an empty
    // file.
    if (!q.eof())
        linhas << linha({QStringLiteral("Tipo:"), QStringLiteral("Local/Ramal:"), QStringLiteral("Autorizado Por:"),
                         QStringLiteral("Número/Código:"), QStringLiteral("Data:"), QStringLiteral("Início:")})
                + u'\r';
    for (; !q.eof(); q.next()) {
        const TLinhaEvento l = LeLinhaEvento(q);
        // Here the logical authoriser is read as a number; a text that is not one becomes 0.
        const quint16 ramala = l.RAMALA_LOG.isEmpty() ? l.RAMALA : quint16(l.RAMALA_LOG.toUInt());
        // A NUMERO of exactly "0" or "1" is written as Erro or Correto, and any other text as it
        // stands.
        const QString numero = l.NUMERO == u'0' ? QStringLiteral("Erro")
            : l.NUMERO == u'1'                  ? QStringLiteral("Correto")
                                                : l.NUMERO;
        linhas << linha({NomeTipoEvento(l.TIPO), TextoLocalEvento(l),
                         NomeRamalEvento(ramala, QStringLiteral("Interface"), textoTag(l.RFID)), numero,
                         l.DATA.toString(QStringLiteral("dd/MM/yyyy")), l.HORA.toString(QStringLiteral("hh:mm:ss"))});
    }
    QSaveFile f(Arquivo);
    const QByteArray bytes = linhas.isEmpty() ? QByteArray() : (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file and
    // throws.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || !f.commit())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\".").arg(Arquivo));
}

bool AplicaRamalTag(TRConfEventos& f, const QString& Texto, bool AceitaTag)
{
    // Empty text clears both the extension and the tag: every extension is listed.
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        f.ExibirRamal = 0xFFFF;
        f.ExibirTag = 0;
        return true;
    }
    // A valid extension is tried first; only text that is no valid extension can be a tag.
    const quint16 indice = RamalFisico(t);
    if (indice != 0xFFFF && RamalValido(indice)) {
        f.ExibirRamal = indice;
        f.ExibirTag = 0;
        return true;
    }
    bool ok = false;
    const qint32 tag = t.toInt(&ok);
    // Refused when tags are not accepted or the text is not a positive integer; false leaves the
    // filter untouched.
    if (!AceitaTag || !ok || tag <= 0)
        return false;
    f.ExibirRamal = 0xFFFF;
    f.ExibirTag = tag;
    return true;
}
