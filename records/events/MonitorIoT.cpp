/*
 * Polls two channels of an IoT feed service over HTTP and turns what they hold into actions:
 * time-clock punches from a CSV feed become stored events, and the lock channel's newest entry,
 * when it is new and recent enough, opens the door. BuscaInformacoes starts a poll and baixa
 * downloads each feed asynchronously. The time-clock callback parses the feed with LeCsv and
 * LePontoIoT and then chains into buscaFechadura, whose callback runs ProcessaFechadura and then
 * termina. ocupado_ allows one poll at a time, manual_ queues a manual poll behind the running
 * one, and UltimoPonto and Conf's positions remember what has already been taken. The clock, door
 * opening and punch storage are function members that callers can replace.
 */
#include "records/events/MonitorIoT.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Paths.h"
#include "records/events/Eventos.h"
#include "terminal/live/AcoesTerminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrlQuery>

namespace {
// Once the log holds more than this many lines, it is emptied before the next line is added.
constexpr int MaximoLinhasLog = 3000;
// Cap in bytes on what is read from a feed reply or an imported file; text past it is dropped, so
// an oversized CSV loses its trailing lines.
constexpr qint64 MaximoFeed = 1024 * 1024;
} // namespace

// Works as a state machine over the characters: aspas means inside quotes, and temAlgo means the
// record has seen a quote, comma or character. A blank line therefore makes no record, but a line
// holding only a comma does. Trace of a,"b""c",CRLF: the fields are "a" and b"c, the final comma
// opens an empty field, and CRLF closes one record of three fields.
QList<QStringList> LeCsv(const QString& t)
{
    QList<QStringList> registros;
    QStringList campos;
    QString campo;
    bool aspas = false;
    bool temAlgo = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (aspas) {
            // Inside quotes, a doubled quote is a literal quote and consumes both characters; a
            // lone quote ends quoting, and characters after it still append to the same field.
            if (c == u'"') {
                if (i + 1 < t.size() && t[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                campo += c;
            }
            continue;
        }
        // A quote outside quotes starts quoting even in mid-field; characters already in campo
        // stay.
        if (c == u'"') {
            aspas = true;
            temAlgo = true;
        } else if (c == u',') {
            campos << campo;
            campo.clear();
            temAlgo = true;
        } else if (c == u'\n' || c == u'\r') {
            // CRLF counts as one break, so Windows files make no empty records between lines.
            if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n')
                ++i;
            if (temAlgo || !campo.isEmpty()) {
                campos << campo;
                registros << campos;
            }
            campos.clear();
            campo.clear();
            temAlgo = false;
        } else {
            campo += c;
            temAlgo = true;
        }
    }
    // Text without a final line break still yields its last record.
    if (temAlgo || !campo.isEmpty()) {
        campos << campo;
        registros << campos;
    }
    return registros;
}

// Normalises both stamp shapes to ISO. The " UTC" suffix is turned into Z first, so its space is
// not turned into T by the replace below.
QDateTime LeDataHoraIoT(const QString& Texto)
{
    QString t = Texto.trimmed();
    if (t.endsWith(QStringLiteral(" UTC")))
        t = t.left(t.size() - 4) + u'Z';
    t.replace(u' ', u'T');
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    // A stamp without an offset parses as local time. It is given the UTC zone instead, keeping
    // the same date and time fields.
    if (d.isValid() && d.timeSpec() == Qt::LocalTime && !t.endsWith(u'Z'))
        d.setTimeZone(QTimeZone::utc());   // the service answers in UTC
    return d;
}

// Fields are checked in order: entry id, creation stamp, user code, then time. The first bad one
// sets Falha and nothing is returned.
std::optional<TPontoIoT> LePontoIoT(const QStringList& c, QString& Falha)
{
    if (c.size() < 5) {
        Falha = QStringLiteral("linha incompleta");
        return std::nullopt;
    }
    TPontoIoT p;
    bool ok = false;
    p.Id = c[1].trimmed().toLongLong(&ok);
    // Ids must be positive numbers; zero, negative or non-numeric text is refused.
    if (!ok || p.Id <= 0) {
        Falha = QStringLiteral("entrada inválida");
        return std::nullopt;
    }
    const QDateTime criada = LeDataHoraIoT(c[0]);
    if (!criada.isValid()) {
        Falha = QStringLiteral("data inválida");
        return std::nullopt;
    }
    // The day is created_at's local date; the time of day comes from field 4, not from created_at.
    p.Data = criada.toLocalTime().date();
    // Any direction text containing ENTRADA is an entry; anything else, including empty, is an
    // exit.
    p.Entrada = c[2].contains(QStringLiteral("ENTRADA"));
    p.Usuario = c[3].trimmed().toInt(&ok);
    if (!ok) {
        Falha = QStringLiteral("usuário inválido");
        return std::nullopt;
    }
    const QString hora = c.size() > 4 ? c[4].trimmed() : QString();
    // Zero-padded hours first, then single-digit ones: "8:01:02" fails hh:mm:ss and passes
    // h:mm:ss.
    p.Hora = QTime::fromString(hora, QStringLiteral("hh:mm:ss"));
    if (!p.Hora.isValid())
        p.Hora = QTime::fromString(hora, QStringLiteral("h:mm:ss"));
    if (!p.Hora.isValid()) {
        Falha = QStringLiteral("hora inválida");
        return std::nullopt;
    }
    return p;
}

std::optional<TEntradaFechadura> LeEntradaFechadura(const QByteArray& Json, QString& Falha)
{
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(Json, &erro);
    if (erro.error != QJsonParseError::NoError || !d.isObject()) {
        Falha = QStringLiteral("resposta inválida");
        return std::nullopt;
    }
    const QJsonObject o = d.object();
    TEntradaFechadura e;
    const QJsonValue id = o.value(QStringLiteral("entry_id"));
    // entry_id may come as a JSON string or a number. A non-numeric string or a missing value
    // gives 0, which is refused below.
    e.Id = id.isString() ? id.toString().toLongLong() : qint64(id.toDouble(0));
    e.Criada = LeDataHoraIoT(o.value(QStringLiteral("created_at")).toString());
    if (e.Id <= 0 || !e.Criada.isValid()) {
        Falha = QStringLiteral("entrada sem número ou data");
        return std::nullopt;
    }
    return e;
}

TMonitorIoT::TMonitorIoT(QObject* parent) : QObject(parent), rede_(new QNetworkAccessManager(this))
{
    Agora = [] { return Clock::now(); };
    ArquivoLog = Paths::dataFolder() + QStringLiteral("LogIoT.Txt");
    AbreFechadura = [] { AcionaSaida(3, 0, TOrigemAcionamento::Automatico); };
    SalvaPonto = [](TEvento& e) {
        // Runs from the poll's timer: a failure is logged by the caller, never shown.
        bool guardado = false;
        try {
            // The duplicate check runs first. If it throws, the punch counts as not stored, so
            // ProcessaPontos stops and the punch is fetched again next poll.
            guardado = ExistePontoIgual(e);
        } catch (...) {
            return false;
        }
        // Read again after a start: stored and punched then. Handing it to
        // the time clock again would put back a punch a supervisor has
        // since corrected in the day.
        if (guardado)
            return true;
        // The time-clock hook, when set, runs only after the event is saved.
        if (!SalvaEvento(e))
            return false;
        if (GanchosEventos().SalvaPontoEvento)
            GanchosEventos().SalvaPontoEvento(e);
        return true;
    };
}

TMonitorIoT::~TMonitorIoT() = default;

// While nothing has been taken (UltimoPonto 0), the URL asks for the newest 30 entries, and after
// that for the newest 3. ProcessaPontos drops the ones at or below UltimoPonto. The channel is
// percent-encoded into the path, and api_key is added only when a key is set.
QUrl TMonitorIoT::UrlPontos() const
{
    const QString canal = Vek ? Vek->IoT.CanalPonto : QString();
    QUrl u(Conf.Servidor + QStringLiteral("/channels/") + QUrl::toPercentEncoding(canal) + QStringLiteral("/feed.csv"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("results"), UltimoPonto == 0 ? QStringLiteral("30") : QStringLiteral("3"));
    if (!Conf.ChavePonto.isEmpty())
        q.addQueryItem(QStringLiteral("api_key"), Conf.ChavePonto);
    u.setQuery(q);
    return u;
}

// Only the newest lock entry is asked for, with its own key when one is set.
QUrl TMonitorIoT::UrlFechadura() const
{
    QUrl u(Conf.Servidor + QStringLiteral("/channels/") + QUrl::toPercentEncoding(Conf.CanalFechadura)
           + QStringLiteral("/feed/last.json"));
    if (!Conf.ChaveFechadura.isEmpty()) {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("api_key"), Conf.ChaveFechadura);
        u.setQuery(q);
    }
    return u;
}

// Shared download with a 15 s transfer timeout; redirects from HTTPS to HTTP are refused. On a
// network error or a non-2xx status it logs and ends the whole poll through termina. Pronto then
// never runs, and the poll's later feed is not fetched.
void TMonitorIoT::baixa(const QUrl& Url, std::function<void(const QByteArray&)> Pronto)
{
    QNetworkRequest r(Url);
    r.setSslConfiguration(Ssl);
    r.setTransferTimeout(15000);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* resposta = rede_->get(r);
    connect(resposta, &QNetworkReply::finished, this, [this, resposta, Pronto = std::move(Pronto)] {
        // Deleted later because this runs inside the reply's own signal.
        resposta->deleteLater();
        const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (resposta->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            AdicionaLog(QStringLiteral("Erro ao processar informações IoT . Erro: ") + resposta->errorString());
            termina();
            return;
        }
        // The body is read up to MaximoFeed only.
        const QByteArray dados = resposta->read(MaximoFeed);
        Pronto(dados);
    });
}

void TMonitorIoT::BuscaManual()
{
    // Set before the busy check, so a manual request made during a poll still resets UltimoPonto
    // when the queued poll starts.
    recomeca_ = true;
    if (ocupado_)
        manual_ = true;
    else
        BuscaInformacoes();
}

void TMonitorIoT::BuscaInformacoes()
{
    if (ocupado_)
        return;
    // Entry ids are the channel's own: another channel starts from its newest 30.
    const QString canal = Vek ? Conf.Servidor + QStringLiteral("/channels/") + Vek->IoT.CanalPonto : QString();
    if (recomeca_ || canal != canalLido_)
        UltimoPonto = 0;
    recomeca_ = false;
    canalLido_ = canal;
    const bool ponto = Vek && Vek->IoT.MonitorarPonto && !Vek->IoT.CanalPonto.isEmpty();
    const bool fechadura = Conf.MonitorarFechadura && !Conf.CanalFechadura.isEmpty();
    // With nothing to watch, completion is signalled at once and ocupado_ is never set.
    if (!ponto && !fechadura) {
        emit BuscaConcluida();
        return;
    }
    // Cleared only by termina. Every path reaches it: a download failure, the lock feed being off,
    // or the lock feed being processed.
    ocupado_ = true;
    // The lock feed is fetched from the time-clock callback, so the two downloads never overlap.
    if (ponto)
        baixa(UrlPontos(), [this](const QByteArray& dados) {
            ProcessaPontos(QString::fromUtf8(dados));
            buscaFechadura();
        });
    else
        buscaFechadura();
}

void TMonitorIoT::buscaFechadura()
{
    // Checked again here because this is also reached after the time-clock feed.
    if (!Conf.MonitorarFechadura || Conf.CanalFechadura.isEmpty()) {
        termina();
        return;
    }
    baixa(UrlFechadura(), [this](const QByteArray& dados) {
        ProcessaFechadura(dados);
        termina();
    });
}

void TMonitorIoT::termina()
{
    // Cleared before the signal and before the queued poll, so that poll is not refused as busy.
    ocupado_ = false;
    emit BuscaConcluida();
    if (manual_) {
        manual_ = false;
        BuscaInformacoes();
    }
}

// Throws VekError when the file cannot be opened. UltimoPonto is set to 0 so every line with a
// positive id passes the filter, then restored; ids from the file never move the feed's position.
void TMonitorIoT::ImportaPontos(const QString& Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw VekError(QStringLiteral("Não foi possível ler \"%1\".").arg(Arquivo));
    const QString texto = QString::fromUtf8(f.read(MaximoFeed));
    // Every line of the file is read; the ids are the file's, which say
    // nothing of the feed's position (it may come from another channel).
    const qint64 ultimo = UltimoPonto;
    UltimoPonto = 0;
    ProcessaPontos(texto);
    UltimoPonto = ultimo;
}

void TMonitorIoT::ProcessaPontos(const QString& Csv)
{
    const QList<QStringList> linhas = LeCsv(Csv);
    // A line whose id is not a number passes the id filter and then fails in LePontoIoT, without
    // moving UltimoPonto.
    for (qsizetype i = 1; i < linhas.size(); ++i) {   // the first is the header
        const QStringList& c = linhas[i];
        const QString texto = c.join(u',');
        // The joined text must have at least 10 characters, so empty or comma-only lines are
        // skipped silently and not logged.
        if (texto.size() < 10)
            continue;
        bool ok = false;
        const qint64 id = c.size() > 1 ? c[1].trimmed().toLongLong(&ok) : 0;
        if (ok && id <= UltimoPonto)
            continue;
        AdicionaLog(QStringLiteral("Ponto-RX:") + texto);
        QString falha;
        const std::optional<TPontoIoT> p = LePontoIoT(c, falha);
        if (!p) {
            AdicionaLog(QStringLiteral("Erro ao receber informações IoT de Pontos. Erro: ") + falha);
            // A line that can never be read is not asked for again.
            if (ok)
                UltimoPonto = std::max(UltimoPonto, id);
            continue;
        }
        // Any user code is kept, registered or not: the time clock and the
        // lists take it as it is.
        TEvento e;
        e.TIPO = p->Entrada ? TipoEvento::PontoEntrada : TipoEvento::PontoSaida;
        e.DESCRICAO = NomeTipoEvento(e.TIPO);
        e.USUARIO = p->Usuario;
        e.DATA = p->Data;
        e.HORA = p->Hora;
        // A storage failure stops the loop. UltimoPonto stays at the last stored id, so this line
        // and the ones after it are read again next poll.
        if (!SalvaPonto || !SalvaPonto(e)) {
            AdicionaLog(QStringLiteral("Erro ao receber informações IoT de Pontos. Erro: ") + QStringLiteral("não armazenado"));
            break;   // taken again on the next poll
        }
        // std::max keeps the position from going back when lines arrive out of id order.
        UltimoPonto = std::max(UltimoPonto, p->Id);
    }
}

void TMonitorIoT::ProcessaFechadura(const QByteArray& Json)
{
    // Only the reply's first 300 bytes are logged.
    AdicionaLog(QStringLiteral("Fechadura-RX:") + QString::fromUtf8(Json.left(300)).trimmed());
    QString falha;
    const std::optional<TEntradaFechadura> e = LeEntradaFechadura(Json, falha);
    if (!e) {
        AdicionaLog(QStringLiteral("Erro ao receber informações IoT de Fechadura. Erro: ") + falha);
        return;
    }
    // The first entry ever seen only records the position, and it is persisted at once; it opens
    // nothing.
    if (!Conf.FechaduraIniciada) {
        // What the channel held before the feed was watched opens nothing.
        Conf.FechaduraIniciada = true;
        Conf.UltimaFechadura = std::max(Conf.UltimaFechadura, e->Id);
        Conf.SalvaPosicoes();
        AdicionaLog(QStringLiteral("Fechadura: entrada %1 tomada como já vista.").arg(e->Id));
        return;
    }
    // The feed repeats its newest entry on every poll; this test keeps it from opening the door
    // more than once.
    if (e->Id <= Conf.UltimaFechadura)
        return;
    // The position is saved before the age check, so a stale entry is used up and never checked
    // again.
    Conf.UltimaFechadura = e->Id;
    Conf.SalvaPosicoes();
    // idade counts seconds from creation to now. With ValidadeSegundos 60, an entry made 90 s ago
    // is refused, and one stamped 30 s ahead (-30) is accepted.
    const qint64 idade = e->Criada.secsTo(Agora());
    if (idade > Conf.ValidadeSegundos || idade < -Conf.ValidadeSegundos) {
        AdicionaLog(QStringLiteral("Fechadura: entrada %1 recusada (criada há %2 s).").arg(e->Id).arg(idade));
        return;
    }
    AdicionaLog(QStringLiteral("Fechadura: entrada %1 aciona a fechadura.").arg(e->Id));
    if (AbreFechadura)
        AbreFechadura();
}

void TMonitorIoT::AdicionaLog(const QString& Texto)
{
    // The whole log is cleared rather than trimmed.
    if (log_.size() > MaximoLinhasLog)
        log_.clear();
    log_ << Texto;
    if (ArquivoLog.isEmpty())
        return;
    // Each call rewrites the whole log with CRLF line ends through QSaveFile. The file is replaced
    // only when flush succeeds; otherwise the previous file stays.
    QSaveFile f(ArquivoLog);
    if (f.open(QIODevice::WriteOnly)) {
        f.write((log_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        if (f.flush())
            f.commit();
    }
}

namespace {
// Becomes null when the monitor is destroyed with its owner, and MonitorIoT then makes a new one.
QPointer<TMonitorIoT> monitorAtual;

TMonitorIoT* novoMonitor(QObject* Dono)
{
    auto* m = new TMonitorIoT(Dono);
    m->Conf.Carrega();
    return m;
}
} // namespace

TMonitorIoT& MonitorIoT()
{
    // Made on first use, owned by the application object, with settings loaded.
    if (!monitorAtual)
        monitorAtual = novoMonitor(QCoreApplication::instance());
    return *monitorAtual;
}

void IniciaMonitorIoT(QObject* Dono)
{
    // Frees the previous monitor, if any, so the new one starts with UltimoPonto 0 and the stored
    // settings.
    delete monitorAtual.data();
    monitorAtual = novoMonitor(Dono);
}
