/*
 * Keeps the event log in EVENTOS and the photos in FOTOS or in files, and routes incoming events
 * into it. Live frames are decoded, stamped with the program's clock and stored through the event
 * queue or SalvaEvento. Stored tickets are first checked against stored rows at each known PBX
 * clock offset, so a ticket that repeats a live event is skipped. SalvaEvento inserts the row
 * first and only then publishes access pages and asks for a photo through the hooks in
 * GanchosEventos, which other parts fill. SalvaFotoEvento later attaches the picture.
 * AtualizaTabelaEventos creates or upgrades the tables and indexes at start-up.
 */
#include "records/events/Eventos.h"
#include "calls/RelogioPabx.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "core/users/AvisoAtualizacao.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "records/events/FilaEventos.h"
#include "records/events/PaginasAcessos.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/AvisosTerminal.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// DESCRICAO 20, NUMERO 41 and the two logs at 8 match the left() cuts in bindEvento and
// ExisteEvento, so a size change here needs the same change there.
const QString ColunasEventos = QStringLiteral(
    "CODIGO INTEGER PRIMARY KEY, TIPO SMALLINT, DESCRICAO VARCHAR(20), RAMAL INTEGER, RAMALA INTEGER,"
    " USUARIO INTEGER, NUMERO VARCHAR(41), DATA DATE, HORA TIME, RAMAL_LOG CHAR(8), RAMALA_LOG CHAR(8),"
    " RFID INTEGER, TEM_FOTO BOOLEAN");
const QString ColunasFotos = QStringLiteral("CODIGO INTEGER PRIMARY KEY, TEM_FOTO BOOLEAN, PROTECAO BOOLEAN, FOTO BLOB");
// Written once the upgrade is done. A table below version 2 has its old kind index dropped and
// rebuilt.
constexpr int VersaoEventos = 2;

// TEM_FOTO always starts FALSE; SalvaFotoEvento sets it once a picture arrives.
const QString SqlInsereEvento = QStringLiteral(
    "INSERT INTO EVENTOS (CODIGO,TIPO,DESCRICAO,RAMAL,RAMALA,USUARIO,NUMERO,DATA,HORA,RAMAL_LOG,RAMALA_LOG,RFID,TEM_FOTO)"
    " VALUES (:codigo,:tipo,:descricao,:ramal,:ramala,:usuario,:numero,:data,:hora,:ramallog,:ramalalog,:rfid,FALSE)");

void bindEvento(TXQuery& q, const TEvento& e, qint32 codigo)
{
    q.bind(QStringLiteral("codigo"), codigo)
        .bind(QStringLiteral("tipo"), int(e.TIPO))
        .bind(QStringLiteral("descricao"), e.DESCRICAO.left(20))
        .bind(QStringLiteral("ramal"), int(e.RAMAL))
        .bind(QStringLiteral("ramala"), int(e.RAMALA))
        .bind(QStringLiteral("usuario"), e.USUARIO)
        .bind(QStringLiteral("numero"), e.NUMERO.left(41))
        .bind(QStringLiteral("data"), e.DATA)
        .bind(QStringLiteral("hora"), QTime(e.HORA.hour(), e.HORA.minute(), e.HORA.second()))
        .bind(QStringLiteral("ramallog"), e.RAMAL_LOG.left(8))
        .bind(QStringLiteral("ramalalog"), e.RAMALA_LOG.left(8))
        .bind(QStringLiteral("rfid"), e.RFID);
}

// Rows of EVENTOS (with the extra condition) whose moment lies within
// `segundos` of the event's; the window passes midnight.
bool existeNaJanela(const TEvento& e, int segundos, const QString& condicao, const QVariantMap& valores)
{
    // Live events still waiting count too.
    DescarregaFilaEventos();
    // With 23:59:57 and 7 seconds, de is 23:59:50 and ate is 00:00:04 of the next day. The
    // two-date form then matches rows from 23:59:50 on the first date or up to 00:00:04 on the
    // second.
    const QDateTime momento(e.DATA, QTime(e.HORA.hour(), e.HORA.minute(), e.HORA.second()));
    const QDateTime de = momento.addSecs(-segundos);
    const QDateTime ate = momento.addSecs(segundos);
    const QString janela = de.date() == ate.date()
        ? QStringLiteral(" AND DATA = :data1 AND HORA >= :hora1 AND HORA <= :hora2")
        : QStringLiteral(" AND ((DATA = :data1 AND HORA >= :hora1) OR (DATA = :data2 AND HORA <= :hora2))");
    // (1=1) lets condicao and janela each begin with AND.
    TXQuery q(QStringLiteral("SELECT CODIGO FROM EVENTOS WHERE (1=1) AND RAMAL = :ramal AND RAMALA = :ramala")
              + condicao + janela);
    q.bind(QStringLiteral("ramal"), int(e.RAMAL)).bind(QStringLiteral("ramala"), int(e.RAMALA));
    // Values are bound by name, so condicao must not reuse ramal, ramala, data1, data2, hora1 or
    // hora2.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.bind(QStringLiteral("data1"), de.date()).bind(QStringLiteral("hora1"), de.time());
    if (de.date() != ate.date())
        q.bind(QStringLiteral("data2"), ate.date());
    q.bind(QStringLiteral("hora2"), ate.time());
    q.open();
    return !q.eof();
}

} // namespace

TGanchosEventos& GanchosEventos()
{
    // A function-local static: one hook set, built on first use and shared by every caller.
    static TGanchosEventos g;
    return g;
}

void AtualizaTabelaEventos(const JanelaProgresso& Progresso)
{
    const QString eventos = QStringLiteral("EVENTOS");
    // Shown while an older table takes its tag column.
    TAvisoAtualizacao aviso(Progresso);
    TAtualizaEsquema e(eventos);
    // When criaTabela answers false, the missing columns are added and filled, so old rows hold 0,
    // FALSE or '' rather than NULL.
    if (!e.criaTabela(eventos, ColunasEventos)) {
        if (!ColunaExiste(eventos, QStringLiteral("RFID"))) {
            aviso.Mostra(1);
            e.adicionaColuna(eventos, QStringLiteral("RFID"), QStringLiteral("INTEGER"));
            aviso.Mostra(50);
            TXQuery(QStringLiteral("UPDATE EVENTOS SET RFID = 0")).exec();
            aviso.Mostra(100);
        }
        // The fill runs only when adicionaColuna answers true, so it happens once per column.
        if (e.adicionaColuna(eventos, QStringLiteral("TEM_FOTO"), QStringLiteral("BOOLEAN")))
            TXQuery(QStringLiteral("UPDATE EVENTOS SET TEM_FOTO = FALSE")).exec();
        // The RAMAL_LOG result alone decides the fill of both log columns.
        const bool semLog = e.adicionaColuna(eventos, QStringLiteral("RAMAL_LOG"), QStringLiteral("CHAR(8)"));
        e.adicionaColuna(eventos, QStringLiteral("RAMALA_LOG"), QStringLiteral("CHAR(8)"));
        if (semLog)
            TXQuery(QStringLiteral("UPDATE EVENTOS SET RAMAL_LOG = '', RAMALA_LOG = ''")).exec();
    }
    e.criaTabela(QStringLiteral("FOTOS"), ColunasFotos);
    // Each filter of the lists has an index ending in the lists' order, so
    // that the first page comes from the index's end instead of a sort.
    e.criaIndice(QStringLiteral("EVENTOS_DATA"), eventos, QStringLiteral("DATA, HORA, CODIGO"));
    // The kind index of version 1 ended at the date.
    if (e.versao() < 2)
        TXQuery(QStringLiteral("DROP INDEX IF EXISTS EVENTOS_TIPO")).exec();
    const QString ordem = QStringLiteral(", DATA, HORA, CODIGO");
    // Builds, for example, EVENTOS_RAMAL on RAMAL, DATA, HORA, CODIGO.
    for (const QString& coluna : {QStringLiteral("TIPO"), QStringLiteral("RAMAL"), QStringLiteral("RAMALA"),
                                  QStringLiteral("NUMERO"), QStringLiteral("RFID")})
        e.criaIndice(QStringLiteral("EVENTOS_") + coluna, eventos, coluna + ordem);
    // The version is written only after every index is in place.
    if (e.versao() < VersaoEventos)
        e.defineVersao(VersaoEventos);
    e.conclui();
}

void IniciaEventos(const JanelaProgresso& Progresso)
{
    AtualizaTabelaEventos(Progresso);
}

void InsereEvento(TEvento& e)
{
    Transaction t;
    // The code is taken inside the transaction. CODIGO is set only after the commit, so a throw
    // leaves the event's code unchanged.
    const qint32 codigo = NovoCodigo(QStringLiteral("EVENTOS"));
    TXQuery q(SqlInsereEvento);
    bindEvento(q, e, codigo);
    q.exec();
    t.commit();
    e.CODIGO = codigo;
}

void InsereEventos(std::vector<TEvento>& eventos)
{
    if (eventos.empty())
        return;
    Transaction t;
    // One block of codes and one prepared insert for the whole batch.
    const qint32 primeiro = NovosCodigos(QStringLiteral("EVENTOS"), int(eventos.size()));
    TXQuery q(SqlInsereEvento);
    for (size_t i = 0; i < eventos.size(); ++i) {
        bindEvento(q, eventos[i], primeiro + qint32(i));
        q.exec();
    }
    t.commit();
    for (size_t i = 0; i < eventos.size(); ++i)
        eventos[i].CODIGO = primeiro + qint32(i);
}

namespace {
// The access pages and the photo of a stored event.
void publicaEvento(const TEvento& e)
{
    const TGanchosEventos& g = GanchosEventos();
    // Published only once the row is there.
    if (EhEventoAcesso(e.TIPO) && g.PublicaAcesso)
        g.PublicaAcesso(e);
    if (EventoTemFoto(e.TIPO) && g.CapturaFoto)
        g.CapturaFoto(e.CODIGO);
}
} // namespace

bool SalvaEvento(TEvento& e)
{
    // A failure while publishing also answers false, even though the row was already committed.
    // The windows refresh whether or not it succeeded.
    const bool ok = ProtegeTerminal(QStringLiteral("Erro ao Salvar a Evento. Erro: "), [&] {
        InsereEvento(e);
        publicaEvento(e);
    });
    if (GanchosEventos().AtualizaJanelas)
        GanchosEventos().AtualizaJanelas();
    return ok;
}

void PublicaEventoSalvo(const TEvento& e)
{
    // The punch reaches the time clock only when publishing succeeded.
    if (ProtegeTerminal(QStringLiteral("Erro ao Salvar a Evento. Erro: "), [&] { publicaEvento(e); })
        && GanchosEventos().SalvaPontoEvento)
        GanchosEventos().SalvaPontoEvento(e);
}

bool ExisteEvento(const TEvento& e)
{
    // Door events are never duplicates, so each state change is stored.
    if (e.TIPO == TipoEvento::Porta)
        return false;
    QVariantMap v{{QStringLiteral("tipo"), int(e.TIPO)}};
    QString condicao = QStringLiteral(" AND TIPO = :tipo");
    if (!e.NUMERO.isEmpty()) {
        // The whole number: one contained in another's ("1" in "12") is
        // another person's punch or another item.
        condicao += QStringLiteral(" AND NUMERO = :numero");
        v.insert(QStringLiteral("numero"), e.NUMERO.left(41));
    }
    return existeNaJanela(e, 7, condicao, v);
}

bool ExistePontoIgual(const TEvento& e)
{
    // A window of 0 matches the same second only.
    return existeNaJanela(e, 0, QStringLiteral(" AND TIPO = :tipo AND USUARIO = :usuario"),
                          {{QStringLiteral("tipo"), int(e.TIPO)}, {QStringLiteral("usuario"), e.USUARIO}});
}

bool ExisteAcesso(const TEvento& e)
{
    if (e.TIPO != TipoEvento::Acesso && e.TIPO != TipoEvento::AcessoSenha)
        return false;
    // Kinds 3 and 7 match each other, and NUMERO is ignored here.
    return existeNaJanela(e, 3, QStringLiteral(" AND (TIPO = 3 OR TIPO = 7)"), {});
}

void RecebeEventoTerminal(const TBuffer& b)
{
    if (!Vek)
        return;
    std::optional<TEvento> d =
        DecodificaEventoTerminal(b, Vek->ConfEventos.SalvarDiscagem, [](quint16 r) { return RamalFlexivel(r); });
    if (!d) {
        qCInfo(lcTerminal, "Evento descartado (%d bytes).", int(b.Tamanho));
        return;
    }
    TEvento& e = *d;
    const QString contato = TextoContatoAcesso(e);
    if (!contato.isEmpty() && GanchosEventos().MostraContatoAcesso)
        GanchosEventos().MostraContatoAcesso(contato);
    e.IdentificaUsuario();
    e.DESCRICAO = NomeTipoEvento(e.TIPO);
    const QDateTime agora = Clock::now();
    e.DATA = agora.date();
    e.HORA = QTime(agora.time().hour(), agora.time().minute(), agora.time().second());
    // NUMERO is cleared after TextoContatoAcesso has already read it, so the pop-up still used the
    // typed digits.
    if (e.TIPO == TipoEvento::Acesso && e.RAMALA != 0xFFFF)
        e.NUMERO.clear();
    // With a queue the event is stored later by the queue, which existeNaJanela drains first.
    // Otherwise it is stored now and then handed to the time clock.
    if (TFilaEventos* fila = FilaEventos())
        fila->Acrescenta(e);
    else if (SalvaEvento(e) && GanchosEventos().SalvaPontoEvento)
        GanchosEventos().SalvaPontoEvento(e);
}

void RecebeBilheteEvento(const TBuffer& b)
{
    if (!Vek)
        return;
    std::optional<TEvento> d = DecodificaBilheteEvento(b, Vek->ConfEventos.SalvarDiscagem);
    if (!d)
        return;
    TEvento& e = *d;
    e.IdentificaUsuario();
    // The ticket is timed by the PBX's clock, the live event by the
    // program's: compared (and kept) at the offset between the two, and at
    // the ones seen before in this run (the ticket may be older than them).
    const QList<qint64> desvios = RelogioPabx().Desvios();
    const QDateTime noPabx(e.DATA, e.HORA);
    const auto noPrograma = [&](qint64 desvio) {
        TEvento n = e;
        const QDateTime t = TRelogioPabx::NoPrograma(noPabx, desvio);
        n.DATA = t.date();
        n.HORA = t.time();
        return n;
    };
    // Starts true so that a failed lookup skips the ticket rather than storing it twice.
    bool repetido = true;
    ProtegeTerminal(QStringLiteral("Erro ao localizar Evento.\r\nErro: "), [&] {
        repetido = std::any_of(desvios.begin(), desvios.end(), [&](qint64 d) {
            const TEvento n = noPrograma(d);
            return ExisteEvento(n) || ExisteAcesso(n);
        });
    });
    if (repetido)
        return;
    // The ticket is stored at the first offset of the list.
    if (noPabx.isValid())
        e = noPrograma(desvios.first());
    if (SalvaEvento(e) && GanchosEventos().SalvaPontoEvento)
        GanchosEventos().SalvaPontoEvento(e);
}

bool ApagaEvento(qint32 Codigo)
{
    return guard(QStringLiteral("Erro ao Apagar o Evento.\r\nErro: "), [&] {
        // The photo row and the event go in one transaction. The file is removed only after the
        // commit, and a missing file is left as it is.
        Transaction t;
        TXQuery f(QStringLiteral("DELETE FROM FOTOS WHERE CODIGO = :codigo"));
        f.bind(QStringLiteral("codigo"), Codigo);
        f.exec();
        TXQuery q(QStringLiteral("DELETE FROM EVENTOS WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("codigo"), Codigo);
        q.exec();
        t.commit();
        QFile::remove(ArquivoFotoEvento(Codigo));
    });
}

QString ArquivoFotoEvento(qint32 Codigo)
{
    const QString base = Vek ? Vek->BaseDados : QString();
    // Code 42 gives FOTO/FT00000042.JPG under the database folder.
    return QDir(base).filePath(QStringLiteral("FOTO/FT%1.JPG").arg(Codigo, 8, 10, QLatin1Char('0')));
}

void SalvaFotoEvento(qint32 Codigo, const QString& Arquivo)
{
    QFile origem(Arquivo);
    if (!origem.open(QIODevice::ReadOnly))
        throw VekError(QStringLiteral("Não foi possível ler a foto \"%1\".").arg(Arquivo));
    const QByteArray jpeg = origem.readAll();
    origem.close();
    const bool arquivos = Vek && Vek->ConfVideo.SalvarArquivos;
    const auto grava = [](const QString& destino, const QByteArray& dados) {
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QSaveFile f(destino);
        // QSaveFile replaces the destination only on commit, so a failed write leaves any earlier
        // file intact.
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.flush() || !f.commit())
            throw VekError(QStringLiteral("Não foi possível gravar \"%1\".").arg(destino));
    };
    if (arquivos)
        grava(ArquivoFotoEvento(Codigo), jpeg);
    {
        Transaction t;
        TXQuery u(QStringLiteral("UPDATE EVENTOS SET TEM_FOTO = TRUE WHERE CODIGO = :codigo"));
        u.bind(QStringLiteral("codigo"), Codigo);
        u.exec();
        if (!arquivos) {
            // Delete, then insert, so a second photo for the same code replaces the first.
            TXQuery d(QStringLiteral("DELETE FROM FOTOS WHERE CODIGO = :codigo"));
            d.bind(QStringLiteral("codigo"), Codigo);
            d.exec();
            TXQuery i(QStringLiteral("INSERT INTO FOTOS (CODIGO, TEM_FOTO, PROTECAO, FOTO) VALUES (:codigo, TRUE, FALSE, :foto)"));
            i.bind(QStringLiteral("codigo"), Codigo).bind(QStringLiteral("foto"), jpeg);
            i.exec();
        }
        t.commit();
    }
    // The web pages show the newest photo beside the newest access.
    if (Vek && Vek->ConfWebServer.Ativo)
        grava(QDir(PastaPaginasAcessos()).filePath(QStringLiteral("FT000.JPG")), jpeg);
    // The source file is removed only after every step succeeded; a throw leaves it in place.
    QFile::remove(Arquivo);
}

bool GravaFotoEvento(qint32 Codigo, const QString& Destino)
{
    QByteArray jpeg;
    QFile arquivo(ArquivoFotoEvento(Codigo));
    // The file is tried first, then the FOTOS row, whatever the current setting, so photos stored
    // under either setting are found.
    if (arquivo.exists()) {
        if (!arquivo.open(QIODevice::ReadOnly))
            throw VekError(QStringLiteral("Não foi possível ler a foto \"%1\".").arg(arquivo.fileName()));
        jpeg = arquivo.readAll();
    } else {
        TXQuery q(QStringLiteral("SELECT FOTO FROM FOTOS WHERE CODIGO = :codigo AND TEM_FOTO = TRUE"));
        q.bind(QStringLiteral("codigo"), Codigo);
        q.open();
        if (q.eof())
            return false;
        jpeg = q.field(0).asBlob();
    }
    // An empty file or blob counts as no photo, and Destino is not written.
    if (jpeg.isEmpty())
        return false;
    QSaveFile f(Destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size() || !f.flush() || !f.commit())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\".").arg(Destino));
    return true;
}
