#pragma once
#include "core/state/IoTFechadura.h"
#include "records/events/Evento.h"

#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The IoT channel feeds: punches (a CSV feed) and lock openings (the newest
// entry, as JSON). The settings of the options window are in Vek->IoT, the
// lock feed's and the positions in TConfIoTFechadura.

// A CSV text split into records: fields separated by commas, a quoted field
// may hold commas, blanks, doubled quotes and line breaks; blanks are kept.
QList<QStringList> LeCsv(const QString& Texto);

// One punch of the time-clock feed (created_at, entry_id, field1 "ENTRADA"
// or other, field2 the user's code, field3 the time). The day is the local
// date of created_at. Nothing, with the reason, for a line that is not one.
struct TPontoIoT {
    qint64 Id = 0;
    bool Entrada = false;
    qint32 Usuario = 0;
    QDate Data;
    QTime Hora;
};
std::optional<TPontoIoT> LePontoIoT(const QStringList& Campos, QString& Falha);
// The service's time stamp ("2024-05-10 08:01:02 UTC", "2024-05-10T08:01:02Z").
QDateTime LeDataHoraIoT(const QString& Texto);

// The newest entry of the lock channel.
struct TEntradaFechadura {
    qint64 Id = 0;
    QDateTime Criada;
};
std::optional<TEntradaFechadura> LeEntradaFechadura(const QByteArray& Json, QString& Falha);

class TMonitorIoT : public QObject {
    Q_OBJECT
public:
    explicit TMonitorIoT(QObject* parent = nullptr);
    ~TMonitorIoT() override;

    TConfIoTFechadura Conf;
    // The last time-clock entry id taken in this run, of the channel last
    // read; 0 until the first poll, which then asks for the newest 30.
    qint64 UltimoPonto = 0;
    // Opens the door (both relays of the first door phone).
    std::function<void()> AbreFechadura;
    // Stores a punch the event log does not hold yet and hands it to the
    // time clock; true also when the log already holds it, false when it
    // could not be stored (retried next poll).
    std::function<bool(TEvento&)> SalvaPonto;
    // TLS of the service (tests trust their own server here).
    QSslConfiguration Ssl = QSslConfiguration::defaultConfiguration();
    std::function<QDateTime()> Agora;

    // The feed addresses.
    QUrl UrlPontos() const;
    QUrl UrlFechadura() const;

    // One poll: the time-clock feed, then the lock feed, as the settings ask.
    // Nothing while a poll is still running. A new time-clock channel (or
    // service) is read from its newest 30 entries.
    void BuscaInformacoes();
    // "Busca Manual": a poll that reads the time-clock feed's newest 30
    // entries again; after the running poll, when there is one.
    void BuscaManual();
    bool Ocupado() const { return ocupado_; }
    // A CSV file chosen by the user: every punch in it the event log does not
    // hold is stored; the feed's position stays.
    void ImportaPontos(const QString& Arquivo);

    void ProcessaPontos(const QString& Csv);
    void ProcessaFechadura(const QByteArray& Json);

    // The log (at most 3000 lines), mirrored to LogIoT.Txt.
    void AdicionaLog(const QString& Texto);
    const QStringList& Log() const { return log_; }
    QString ArquivoLog;

signals:
    void BuscaConcluida();

private:
    void baixa(const QUrl& Url, std::function<void(const QByteArray&)> Pronto);
    void buscaFechadura();
    void termina();

    QNetworkAccessManager* rede_;
    QStringList log_;
    bool ocupado_ = false;
    bool recomeca_ = false;     // the next poll reads the time-clock feed from the start
    bool manual_ = false;       // a manual poll waits for the running one
    QString canalLido_;         // service and channel UltimoPonto belongs to
};

// The running program's poller (IniciaMonitorIoT), or one made on first use;
// settings loaded on creation.
TMonitorIoT& MonitorIoT();
// A program starts: a poller of its own, freed with Dono (the link's form),
// on the stored settings and with no time-clock entry read yet.
void IniciaMonitorIoT(QObject* Dono);
