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
    // Whether a user code may punch (an existing user of a punching type).
    std::function<bool(qint32 Usuario)> UsuarioPonto;
    // Opens the door (both relays of the first door phone).
    std::function<void()> AbreFechadura;
    // Stores a punch; false when it could not be stored (retried next poll).
    std::function<bool(TEvento&)> SalvaPonto;
    // TLS of the service (tests trust their own server here).
    QSslConfiguration Ssl = QSslConfiguration::defaultConfiguration();
    std::function<QDateTime()> Agora;

    // The feed addresses.
    QUrl UrlPontos() const;
    QUrl UrlFechadura() const;

    // One poll: the time-clock feed, then the lock feed, as the settings ask.
    // Nothing while a poll is still running.
    void BuscaInformacoes();
    bool Ocupado() const { return ocupado_; }
    // A CSV file chosen by the user: every punch in it is taken again.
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
    bool importando_ = false;
};

// The program's instance (settings loaded on creation).
TMonitorIoT& MonitorIoT();
