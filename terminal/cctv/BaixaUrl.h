#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
#include <QNetworkReply>
class TEquipamento;

// Downloads one camera snapshot at a time without blocking: the answer comes
// by signal. The device's credentials go to the request, never into the
// address. Only a 2xx answer whose body is a JPEG counts; anything else, a
// body too large or no data for TempoLimiteMs is a failure.
class TBaixaUrl : public QObject {
    Q_OBJECT
public:
    explicit TBaixaUrl(QObject* parent = nullptr);
    ~TBaixaUrl() override;

    int TempoLimiteMs = 5000;
    qint64 TamanhoMaximo = 8 * 1024 * 1024;

    // Starts a download; one still running is cancelled first (no signal).
    void Baixa(const QString& Url, const QString& Usuario = {}, const QString& Senha = {});
    // The snapshot address Url of a camera of Equipamento, with its credentials.
    void BaixaCamera(const TEquipamento& Equipamento, const QString& Url);
    bool Ocupado() const { return resposta_ != nullptr; }
    void Cancela();

    // The text before each failure's message.
    static QString TextoFalha() { return QStringLiteral("Erro ao acessar URL!! Erro: "); }

signals:
    void Concluido(const QByteArray& Jpeg);
    void Falhou(const QString& Mensagem);

private:
    void terminou();

    QNetworkAccessManager* rede_;
    QPointer<QNetworkReply> resposta_;
    QString usuario_;
    QString senha_;
    int tentativasAutenticacao_ = 0;
    bool excedeu_ = false;
};
