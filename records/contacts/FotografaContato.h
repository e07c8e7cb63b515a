#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Where a contact's snapshot comes from: the local video capture, or a fake
// in the tests.
class TFonteFotoContato {
public:
    virtual ~TFonteFotoContato() = default;
    // Whether a frame can be taken now; otherwise why not, for the user.
    virtual bool Disponivel(QString& Motivo) const = 0;
    // Saves one frame as a JPEG file; Pronto(true, {}) or Pronto(false, why),
    // at once or later.
    virtual void Captura(const QString& Arquivo, std::function<void(bool, const QString&)> Pronto) = 0;
};

// "Fotografar" of the contact editor: one snapshot at a time, checked to be a
// picture before it is handed over. A missing camera or a failed frame is
// reported and changes nothing: the contact keeps the photo it had.
class TFotografaContato : public QObject {
    Q_OBJECT
public:
    explicit TFotografaContato(std::unique_ptr<TFonteFotoContato> Fonte, QObject* parent = nullptr);
    ~TFotografaContato() override;

    // Asks for a snapshot for the contact; false (and Falhou) when none can
    // be taken now or one is already on its way.
    bool Fotografa(qint32 Codigo);
    bool EmAndamento() const { return codigo_ >= 0; }

signals:
    // The picture's bytes (a JPEG that decodes) for the contact.
    void Pronta(qint32 Codigo, const QByteArray& Foto);
    // The full message to show.
    void Falhou(qint32 Codigo, const QString& Mensagem);

private:
    void conclui(const QString& Arquivo, bool Ok, const QString& Falha);

    std::unique_ptr<TFonteFotoContato> fonte_;
    qint32 codigo_ = -1;
    // Bumped per request: a late answer of an abandoned one is dropped.
    int pedido_ = 0;
};

// The text that starts every failure of a contact's photo.
inline const QString MsgErroFotoContato = QStringLiteral("Erro ao salvar a foto do Contato.\r\nErro: ");
