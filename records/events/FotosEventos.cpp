/*
 * Takes the photos of stored events one at a time. CapturaFoto reserves a temporary JPG file for
 * each request and queues it. proxima starts the next request, either as a download of the current
 * CCTV camera's snapshot or as a frame from the local video capture. conclui receives the bytes,
 * from TBaixaUrl's signals or from the capture callback, then stores the photo, removes the file,
 * emits FotoConcluida and calls proxima again. atual_ is the single request in progress; while it
 * is set, new requests only wait in fila_.
 */
#include "records/events/FotosEventos.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "records/events/Eventos.h"
#include "terminal/cctv/BaixaUrl.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/CapturaVideo.h"
#include "terminal/cctv/ScreenShot.h"
#include "terminal/live/AvisosTerminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>

namespace {
// The camera whose snapshot becomes the photo, with its device; none when
// the CCTV is off or has no current camera.
std::pair<const TEquipamento*, QString> cameraDaFoto()
{
    if (!CFTV || !CFTV->Ativado)
        return {nullptr, {}};
    const TCamera* c = CFTV->PegaCamera(CFTV->CameraAtual);
    const TEquipamento* e = CFTV->EquipamentoDaCamera(CFTV->CameraAtual);
    // A camera without a URL counts as none, and the local video is tried instead.
    if (!c || !e || c->Url.isEmpty())
        return {nullptr, {}};
    return {e, c->Url};
}
} // namespace

TFotosEventos::TFotosEventos(QObject* parent) : QObject(parent), baixa_(new TBaixaUrl(this))
{
    // Success and failure both end in conclui; a failure passes no bytes and its message.
    connect(baixa_, &TBaixaUrl::Concluido, this, [this](const QByteArray& jpeg) { conclui(jpeg, {}); });
    connect(baixa_, &TBaixaUrl::Falhou, this, [this](const QString& m) { conclui({}, TBaixaUrl::TextoFalha() + m); });
}

TFotosEventos::~TFotosEventos() = default;

void TFotosEventos::CapturaFoto(qint32 Codigo)
{
    QTemporaryFile t(PastaTemporaria() + QStringLiteral("FTXXXXXX.JPG"));
    // The file must outlive this object so that its unique name stays reserved until the photo is
    // done; conclui or proxima removes it.
    t.setAutoRemove(false);
    if (!t.open()) {
        AvisaTerminal(QStringLiteral("Erro ao salvar a foto do evento.\r\nErro: ") + t.errorString());
        return;
    }
    fila_.push_back({Codigo, t.fileName()});
    t.close();
    if (!atual_)
        proxima();
}

void TFotosEventos::proxima()
{
    // Requests that have no source are finished on the spot and the next one is taken, so this
    // returns only once a download or capture has started or the queue is empty.
    while (!atual_ && !fila_.empty()) {
        atual_ = fila_.front();
        fila_.pop_front();
        const auto [equipamento, url] = cameraDaFoto();
        if (equipamento) {
            baixa_->BaixaCamera(*equipamento, url);
            return;
        }
        if (Vek && Vek->ConfVideo.Ativo && CapturaVideo().Ativa()) {
            const QString arquivo = atual_->Arquivo;
            CapturaVideo().CapturaFoto(arquivo, [this, arquivo](bool ok, const QString& falha) {
                // A callback that arrives after its request has ended, or for another file, is
                // ignored.
                if (!atual_ || atual_->Arquivo != arquivo)
                    return;
                QFile f(arquivo);
                QByteArray jpeg;
                if (ok && f.open(QIODevice::ReadOnly))
                    jpeg = f.readAll();
                // A capture that reports success but whose file cannot be opened gives no bytes
                // and an empty failure text.
                conclui(jpeg, ok ? QString() : falha);
            });
            return;
        }
        // No source: the event keeps no photo.
        QFile::remove(atual_->Arquivo);
        const qint32 codigo = atual_->Codigo;
        atual_.reset();
        emit FotoConcluida(codigo, false);
    }
}

void TFotosEventos::conclui(const QByteArray& Jpeg, const QString& Falha)
{
    if (!atual_)
        return;
    // The request is copied and atual_ cleared before anything else, so the proxima call below can
    // start the next one.
    const Pedido p = *atual_;
    atual_.reset();
    bool salva = false;
    if (Jpeg.isEmpty()) {
        AvisaTerminal(QStringLiteral("Erro ao salvar a foto do evento.\r\nErro: ") + Falha);
    } else {
        salva = ProtegeTerminal(
            QStringLiteral("Erro ao salvar a foto do evento.\r\nVerifique se existe um dispositivo de video conectado.\r\n"
                           "Se não houver desabilite a opção de video.\r\nErro: "),
            [&] {
                QFile f(p.Arquivo);
                // A short write throws, so no partial photo is stored for the event.
                if (!f.open(QIODevice::WriteOnly) || f.write(Jpeg) != Jpeg.size())
                    throw VekError(QStringLiteral("Não foi possível gravar \"%1\".").arg(p.Arquivo));
                f.close();
                ReduzJpeg(p.Arquivo, 320);
                SalvaFotoEvento(p.Codigo, p.Arquivo);
            });
    }
    // The temporary file is removed whether or not the photo was stored.
    QFile::remove(p.Arquivo);
    emit FotoConcluida(p.Codigo, salva);
    if (salva && GanchosEventos().AtualizaJanelas)
        GanchosEventos().AtualizaJanelas();
    proxima();
}

TFotosEventos& FotosEventos()
{
    // Created once and parented to the application object.
    static TFotosEventos* f = new TFotosEventos(QCoreApplication::instance());
    return *f;
}
