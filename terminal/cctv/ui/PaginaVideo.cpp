/*
 * Options page for the local video capture. It never calls the capture itself: every action goes
 * through the function entries in Servicos().Terminal, each checked before use and called inside
 * guard. Carrega fills the lists from those services, starts the live picture in pnVideo and then
 * selects the stored choice. Each combo box choice is sent to the capture at once through aplica.
 * Salva copies the widgets back into TRConfVideo. RegistraPaginaVideo adds the page to the options
 * window with hooks that cast the page widget back to this class.
 */
#include "terminal/cctv/ui/PaginaVideo.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/LinhaFormulario.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

TPaginaVideo::TPaginaVideo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsVideo"));
    auto* f = new QFormLayout(this);
    ckbVideo = CaixaOpcao(this, QStringLiteral("ckbVideo"), QStringLiteral("Habilitar captura de vídeo."));
    cmbDispositivo = ListaOpcao(this, QStringLiteral("cmbDispositivo"), {});
    cmbFonte = ListaOpcao(this, QStringLiteral("cmbFonte"), {});
    lbFonte = RotuloOpcao(QStringLiteral("Fonte de vídeo:"));
    // Six entries, indexes 0 to 5; Carrega clamps the stored resolution into that range.
    cmbResolucao = ListaOpcao(this, QStringLiteral("cmbResolucao"),
                              {QStringLiteral("Padrão"), QStringLiteral("80x80"), QStringLiteral("160x120"),
                               QStringLiteral("320x240"), QStringLiteral("352x288"), QStringLiteral("640x480")});
    eFrames = new SpinDoisDigitos(this);
    eFrames->setObjectName(QStringLiteral("eFrames"));
    eFrames->setRange(1, 30);
    cmbCodec = ListaOpcao(this, QStringLiteral("cmbCodec"), {});
    ckbVideoGravarArquivo =
        CaixaOpcao(this, QStringLiteral("ckbVideoGravarArquivo"), QStringLiteral("Gravar fotos em arquivo"));
    pnVideo = new QWidget(this);
    pnVideo->setObjectName(QStringLiteral("pnVideo"));
    pnVideo->setMinimumSize(160, 120);
    f->addRow(ckbVideo);
    f->addRow(QStringLiteral("Dispositivo:"), cmbDispositivo);
    f->addRow(lbFonte, cmbFonte);
    f->addRow(QStringLiteral("Resolução:"), cmbResolucao);
    f->addRow(QStringLiteral("Taxa Atualização:"),
              LinhaFormulario(this, {eFrames, RotuloOpcao(QStringLiteral("fps."))}));
    f->addRow(QStringLiteral("Codec:"), cmbCodec);
    f->addRow(ckbVideoGravarArquivo);
    f->addRow(pnVideo);
    connect(ckbVideo, &QCheckBox::clicked, this, [this] { ckbVideoClick(); });
    // Source, resolution and codec choices are applied to the capture as soon as they are made.
    for (QComboBox* c : {cmbFonte, cmbResolucao, cmbCodec})
        connect(c, &QComboBox::activated, this, [this] { aplica(); });
    // Another device has other sources.
    connect(cmbDispositivo, &QComboBox::activated, this, [this](int i) {
        // A new device gets its own source list, whose first entry is selected (none if the list
        // is empty), and the whole choice is applied.
        preencheFontes(i);
        cmbFonte->setCurrentIndex(cmbFonte->count() > 0 ? 0 : -1);
        aplica();
    });
}

void TPaginaVideo::Carrega(const TRConfVideo& d)
{
    const TServicosTerminal& t = Servicos().Terminal;
    cmbDispositivo->clear();
    cmbFonte->clear();
    cmbCodec->clear();
    if (t.DispositivosVideo)
        cmbDispositivo->addItems(t.DispositivosVideo());
    // The sources are listed for the stored device before any index is chosen, because the stored
    // source index is checked against this list's size.
    preencheFontes(d.Dispositivo);
    if (t.CodecsVideo)
        cmbCodec->addItems(t.CodecsVideo());
    // The resolution is reset to the default entry before the preview starts.
    cmbResolucao->setCurrentIndex(0);
    if (t.MostraVideoEm)
        guard(QString(), [&] { t.MostraVideoEm(pnVideo); });

    ckbVideoGravarArquivo->setChecked(d.SalvarArquivos);
    eFrames->setValue(d.Frames);
    // A stored device of -1 means nothing was ever chosen, so capture is shown as off and the
    // lists are left as filled.
    if (d.Dispositivo != -1) {
        ckbVideo->setChecked(d.Ativo);
        // A stored index past the end of a list shows as no selection. For example, a stored
        // device 3 with two devices listed gives -1.
        cmbDispositivo->setCurrentIndex(d.Dispositivo < cmbDispositivo->count() ? d.Dispositivo : -1);
        cmbFonte->setCurrentIndex(d.Fonte < cmbFonte->count() ? d.Fonte : -1);
        cmbResolucao->setCurrentIndex(qBound(0, d.Resolucao, 5));
        cmbCodec->setCurrentIndex(d.Codec < cmbCodec->count() ? d.Codec : -1);
    } else {
        ckbVideo->setChecked(false);
    }
}

QString TPaginaVideo::Valida() const
{
    bool ok = false;
    // The displayed text is parsed, and anything that is not a number from 1 to 30 gives the error
    // text.
    const int frames = eFrames->text().trimmed().toInt(&ok);
    if (!ok || frames < 1 || frames > 30)
        return QStringLiteral("A taxa de atualização do vídeo deve ser um número entre 1 e 30.");
    return {};
}

void TPaginaVideo::Salva(TRConfVideo& d) const
{
    d.Ativo = ckbVideo->isChecked();
    // The device stays -1 when nothing is selected, while source, resolution and codec are floored
    // at 0.
    d.Dispositivo = cmbDispositivo->currentIndex();
    d.Fonte = qMax(0, cmbFonte->currentIndex());
    d.Resolucao = qMax(0, cmbResolucao->currentIndex());
    d.Frames = eFrames->value();
    d.Codec = qMax(0, cmbCodec->currentIndex());
    d.SalvarArquivos = ckbVideoGravarArquivo->isChecked();
}

void TPaginaVideo::preencheFontes(int Dispositivo)
{
    const TServicosTerminal& t = Servicos().Terminal;
    cmbFonte->clear();
    if (t.FontesVideo)
        cmbFonte->addItems(t.FontesVideo(Dispositivo));
    // An empty source list disables both the combo box and its label.
    cmbFonte->setEnabled(cmbFonte->count() > 0);
    lbFonte->setEnabled(cmbFonte->count() > 0);
}

void TPaginaVideo::aplica()
{
    const TServicosTerminal& t = Servicos().Terminal;
    // Without the configure service this does nothing. Otherwise the current indexes are passed as
    // they are, -1 included.
    if (!t.ConfiguraCapturaVideo)
        return;
    guard(QString(), [&] {
        t.ConfiguraCapturaVideo(cmbDispositivo->currentIndex(), cmbFonte->currentIndex(), eFrames->value(),
                                cmbResolucao->currentIndex(), cmbCodec->currentIndex());
    });
}

void TPaginaVideo::ckbVideoClick()
{
    const TServicosTerminal& t = Servicos().Terminal;
    if (ckbVideo->isChecked()) {
        // With no device listed, ticking is refused with a warning and the box is unticked again.
        if (cmbDispositivo->count() == 0) {
            Mensagens().warn(
                QStringLiteral("Não existe nenhum dispositivo de captura de vídeo compátivel instalado no momento"));
            ckbVideo->setChecked(false);
            return;
        }
        // The current choice is applied before the capture is started, so it starts with these
        // settings.
        aplica();
        if (t.IniciaVideo)
            guard(QString(), [&] { t.IniciaVideo(); });
    } else if (t.ParaVideo) {
        guard(QString(), [&] { t.ParaVideo(); });
    }
}

void RegistraPaginaVideo()
{
    TPaginaOpcoes p;
    p.Titulo = QStringLiteral("Vídeo");
    // Ordem sets the page's place among the options pages.
    p.Ordem = 60;
    p.Cria = [] { return new TPaginaVideo; };
    p.Carrega = [](QWidget* w) { static_cast<TPaginaVideo*>(w)->Carrega(Vek->ConfVideo); };
    p.Valida = [](QWidget* w) { return static_cast<TPaginaVideo*>(w)->Valida(); };
    p.Salva = [](QWidget* w) { static_cast<TPaginaVideo*>(w)->Salva(Vek->ConfVideo); };
    // The capture follows the stored choice.
    p.Aplica = [](QWidget*) {
        // Runs only when the start service has been set.
        if (const auto& inicia = Servicos().Terminal.IniciaVideo)
            inicia();
    };
    RegistroPrincipal().Pagina(std::move(p));
}
