/*
 * Takes one snapshot for a contact through the capture source and hands over only bytes that
 * decode as a picture. Fotografa checks that a capture can start, creates a temporary file,
 * records the contact's code (which makes EmAndamento true) and a request number, then gives the
 * source a callback. conclui reads, checks and deletes the file, clears the code and emits Pronta
 * or Falhou. The callback holds a QPointer and the request number, so an answer that arrives after
 * the object is gone, or for another request, only removes its file.
 */
#include "records/contacts/FotografaContato.h"

#include "platform/Paths.h"
#include "platform/VekError.h"
#include "records/contacts/FotosContato.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>

TFotografaContato::TFotografaContato(std::unique_ptr<TFonteFotoContato> fonte, QObject* parent)
    : QObject(parent), fonte_(std::move(fonte))
{
}

TFotografaContato::~TFotografaContato() = default;

bool TFotografaContato::Fotografa(qint32 codigo)
{
    QString motivo;
    if (EmAndamento())
        motivo = QStringLiteral("Aguarde a foto anterior.");
    else if (codigo < 0)
        motivo = QStringLiteral("É obrigatório informar um código para o contato.");
    else if (!fonte_ || !fonte_->Disponivel(motivo))
        motivo = motivo.isEmpty() ? QStringLiteral("A captura de vídeo não está ativa.") : motivo;
    if (!motivo.isEmpty()) {
        emit Falhou(codigo, MsgErroFotoContato + motivo);
        return false;
    }
    // A file of its own in the private folder: nothing else writes or reads it.
    QTemporaryFile t(QDir(Paths::privateTempFolder()).filePath(QStringLiteral("FTAGE-XXXXXX.JPG")));
    // The file must outlive t, which is destroyed when Fotografa returns while the source writes
    // it later; conclui or the callback deletes it.
    t.setAutoRemove(false);
    if (!t.open()) {
        emit Falhou(codigo, MsgErroFotoContato + t.errorString());
        return false;
    }
    const QString arquivo = t.fileName();
    // The name was fixed by open(); closing leaves the path free for the source to write.
    t.close();
    // Set only once the file exists, so every earlier failure leaves EmAndamento false.
    codigo_ = codigo;
    const int pedido = ++pedido_;
    QPointer<TFotografaContato> eu(this);
    // The source may answer before Captura returns; codigo_ and pedido_ are already set, so
    // conclui works either way.
    fonte_->Captura(arquivo, [eu, pedido, arquivo](bool ok, const QString& falha) {
        if (!eu || eu->pedido_ != pedido) {
            QFile::remove(arquivo);
            return;
        }
        eu->conclui(arquivo, ok, falha);
    });
    return true;
}

void TFotografaContato::conclui(const QString& arquivo, bool ok, const QString& falha)
{
    const qint32 codigo = codigo_;
    // Cleared before any signal, so a slot of Pronta or Falhou may start the next snapshot.
    codigo_ = -1;
    QByteArray foto;
    QString erro = falha;
    if (ok) {
        QFile f(arquivo);
        // The size is checked before reading, so an oversized file is never loaded.
        if (f.size() > TamanhoMaximoFoto || !f.open(QIODevice::ReadOnly)) {
            erro = QStringLiteral("Não foi possível ler a foto capturada.");
        } else {
            foto = f.readAll();
            try {
                // Decoded only as a check; the raw JPEG bytes, not the image, are emitted.
                DecodificaFoto(foto);
            } catch (const VekError& e) {
                erro = e.message();
                foto.clear();
            }
        }
    }
    // Removed on every path, success or failure.
    QFile::remove(arquivo);
    if (foto.isEmpty())
        emit Falhou(codigo, MsgErroFotoContato + (erro.isEmpty() ? QStringLiteral("A captura não trouxe imagem.") : erro));
    else
        emit Pronta(codigo, foto);
}
