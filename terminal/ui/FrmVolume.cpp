/*
 * Builds the volume dialog and the sound-card listing dialog over one TMisturadorSom. Each slider
 * and its check box write their level through escreve to the mixer line whose indexes
 * LeDispositivos stored in the voice settings. leVolume does the reverse whenever the mixer
 * reports Mudou, the card changes or the dialog is shown. The guarda_ flag stops the two
 * directions from feeding each other. MostraTelaVolume and MostraTelaPlacaSom create each window
 * once and keep it, through a QPointer, for as long as it lives.
 */
#include "terminal/ui/FrmVolume.h"
#include "core/app/ui/FrmVEK.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/som/MisturadorSom.h"
#include "terminal/voz/EscolhaMisturador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Top of the slider range. The mixer level is NivelMaximo minus the slider value, so slider value
// 0 is the loudest.
constexpr int NivelMaximo = 65535;
// Slider value used by the auto-configuration; 32000 writes level 65535 - 32000 = 33535.
constexpr int PosicaoInicial = 32000;

// Every read of the mixer indexes goes through here, so a null Vek surfaces as a VekError instead
// of a null dereference.
TRConfVoz& confVoz()
{
    if (!Vek)
        throw VekError(QStringLiteral("Configurações do VEK não carregadas."));
    return Vek->ConfVoz;
}

// A destination's name followed by its connections' names.
void preencheLinhas(QComboBox* c, const TMisturadorSom& m, int destino, int escolhida)
{
    // Item 0 is the destination itself and connection k lands at item k + 1. So escolhida -1
    // selects the destination, and connection 2 selects item 3.
    c->clear();
    c->addItem(m.NomeDestino(destino));
    c->addItems(m.Conexoes(destino));
    c->setCurrentIndex(escolhida + 1);
}

// QPointer clears itself when the window is destroyed, so the next Mostra call builds a new one.
QPointer<TfrmVolume> janelaVolume;
QPointer<TfrmPlacaSom> janelaPlacaSom;

} // namespace

// AudioMixer is declared before misturador_, so it binds to the mixer while the parameter still
// owns it. The move then hands that same heap object to misturador_, and the reference stays valid
// for the dialog's life.
TfrmVolume::TfrmVolume(std::unique_ptr<TMisturadorSom> misturador, QWidget* parent)
    : QDialog(parent), AudioMixer(*misturador), misturador_(std::move(misturador))
{
    setObjectName(QStringLiteral("frmVolume"));
    setWindowTitle(QStringLiteral("Configuração de Volume"));
    cmbMixer = new QComboBox(this);
    cmbMixer->setObjectName(QStringLiteral("cmbMixer"));
    cmbMixer->setMinimumContentsLength(28);

    auto* grade = new QGridLayout;
    // Column c gets its title in row 0, the slider in row 1, the "Indisponível" label in row 2 and
    // the check box in row 3. The line combo is created hidden and is never added to the grid.
    const auto coluna = [&](int c, const QString& titulo, const QString& caixa, QSlider*& barra, QCheckBox*& ckb,
                            QLabel*& sem, QComboBox*& lista, const QString& nome) {
        auto* t = new QLabel(titulo, this);
        t->setAlignment(Qt::AlignCenter);
        grade->addWidget(t, 0, c);
        barra = new QSlider(Qt::Vertical, this);
        barra->setObjectName(QStringLiteral("tkb") + nome);
        barra->setRange(0, NivelMaximo);
        // Position 0 at the top: the top is the loudest.
        barra->setInvertedAppearance(true);
        barra->setInvertedControls(true);
        // Page step is 65535 / 10 = 6553 in integer division.
        barra->setPageStep(NivelMaximo / 10);
        barra->setMinimumHeight(140);
        grade->addWidget(barra, 1, c, Qt::AlignHCenter);
        sem = new QLabel(QStringLiteral("Indisponível"), this);
        sem->setObjectName(QStringLiteral("lbSem") + nome);
        sem->hide();
        grade->addWidget(sem, 2, c, Qt::AlignHCenter);
        ckb = new QCheckBox(caixa, this);
        ckb->setObjectName(QStringLiteral("ckb") + nome);
        grade->addWidget(ckb, 3, c, Qt::AlignHCenter);
        lista = new QComboBox(this);
        lista->setObjectName(QStringLiteral("cmb") + nome);
        lista->hide();
    };
    coluna(0, QStringLiteral("Volume"), QStringLiteral("Mudo"), tkbVolume, ckbVolume, lbSemVolume, cmbVolume,
           QStringLiteral("Volume"));
    coluna(1, QStringLiteral("Alta Voz"), QStringLiteral("Mudo"), tkbAltaVoz, ckbAltaVoz, lbSemAltaVoz, cmbAltaVoz,
           QStringLiteral("AltaVoz"));
    coluna(2, QStringLiteral("Gravação"), QStringLiteral("Ativar"), tkbGravacao, ckbGravacao, lbSemGravacao,
           cmbGravacao, QStringLiteral("Gravacao"));
    ckbAltaVoz->setChecked(true);

    bbtnOK = new QPushButton(QStringLiteral("&Informações"), this);
    bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
    bbtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtnFechar->setObjectName(QStringLiteral("bbtnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(bbtnOK);
    botoes->addStretch();
    botoes->addWidget(bbtnFechar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(cmbMixer);
    l->addLayout(grade, 1);
    l->addLayout(botoes);

    // A track bar and its check box share one handler.
    const auto liga = [this](QSlider* barra, QCheckBox* ckb, auto linha) {
        const auto muda = [this, barra, ckb, linha] {
            const auto [d, c] = linha();
            escreve(d, c, ckb, barra);
        };
        connect(barra, &QSlider::valueChanged, this, muda);
        connect(ckb, &QCheckBox::toggled, this, muda);
    };
    liga(tkbVolume, ckbVolume, [] { return std::pair(confVoz().PlayID, confVoz().VolumeID); });
    liga(tkbAltaVoz, ckbAltaVoz, [] { return std::pair(confVoz().PlayID, confVoz().AltaVozID); });
    liga(tkbGravacao, ckbGravacao, [] { return std::pair(confVoz().RecID, confVoz().GravacaoID); });
    // Any change the mixer reports re-reads all three columns, unless guarda_ is set at that
    // moment.
    connect(&AudioMixer, &TMisturadorSom::Mudou, this, [this] { AtualizaControles(); });
    // The combo row is stored as MixerID, the same index that Seleciona and LeDispositivos use.
    connect(cmbMixer, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        guard(QStringLiteral("Erro ao ler dispositivos.\r\nErro: "), [&] {
            confVoz().MixerID = i;
            AudioMixer.Seleciona(i);
            LeDispositivos();
        });
    });
    connect(bbtnOK, &QPushButton::clicked, this, [] { MostraTelaPlacaSom(); });
    connect(bbtnFechar, &QPushButton::clicked, this, &QDialog::close);

    for (int n = 0; n < AudioMixer.Dispositivos(); ++n)
        cmbMixer->addItem(AudioMixer.NomeDispositivo(n));
    // MixerID -1 means no card has been chosen yet. The first card is taken, and its lines get the
    // starting levels below.
    if (AudioMixer.Dispositivos() > 0) {
        bool autoConfigura = false;
        guard(QStringLiteral("Erro ao ler dispositivos.\r\nErro: "), [&] {
            TRConfVoz& v = confVoz();
            autoConfigura = v.MixerID == -1;
            if (autoConfigura)
                v.MixerID = 0;
            AudioMixer.Seleciona(v.MixerID);
            LeDispositivos();
        });
        if (autoConfigura)
            guard(QStringLiteral("Erro ao auto-configurar som.\r\nErro: "), [&] {
                ckbGravacao->setChecked(true);
                tkbGravacao->setValue(PosicaoInicial);
                ckbAltaVoz->setChecked(true);
                tkbAltaVoz->setValue(PosicaoInicial);
                ckbVolume->setChecked(false);
                // Writes each line even where a control already stood there.
                escreve(confVoz().RecID, confVoz().GravacaoID, ckbGravacao, tkbGravacao);
                escreve(confVoz().PlayID, confVoz().AltaVozID, ckbAltaVoz, tkbAltaVoz);
                escreve(confVoz().PlayID, confVoz().VolumeID, ckbVolume, tkbVolume);
            });
    }
}

TfrmVolume::~TfrmVolume() = default;

void TfrmVolume::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // An exception thrown between setting and clearing guarda_ in escreve would leave it set and
    // block every later update. Each show therefore starts with the flag cleared.
    guarda_ = false;
    guard(QStringLiteral("Erro ao ler dispositivos.\r\nErro: "), [&] { LeDispositivos(); });
}

void TfrmVolume::LeDispositivos()
{
    TRConfVoz& v = confVoz();
    // Only selects the stored card in the combo; the lines below come from whatever card
    // AudioMixer currently has selected.
    cmbMixer->setCurrentIndex(v.MixerID);
    // The chosen line indexes replace the stored ones every time, so the settings follow the card
    // that is actually present.
    const TLinhasMisturador l = EscolheLinhasMisturador(AudioMixer);
    v.PlayID = l.PlayID;
    v.RecID = l.RecID;
    v.VolumeID = l.VolumeID;
    v.AltaVozID = l.AltaVozID;
    v.GravacaoID = l.GravacaoID;
    cmbVolume->clear();
    cmbAltaVoz->clear();
    cmbGravacao->clear();
    // A negative destination index means the card has no such destination, and its combos stay
    // empty.
    if (l.PlayID >= 0) {
        // The volume combo points at the destination itself (-1 gives item 0); the other two point
        // at their chosen connection.
        preencheLinhas(cmbVolume, AudioMixer, l.PlayID, -1);
        preencheLinhas(cmbAltaVoz, AudioMixer, l.PlayID, l.AltaVozID);
    }
    if (l.RecID >= 0)
        preencheLinhas(cmbGravacao, AudioMixer, l.RecID, l.GravacaoID);
    AtualizaControles();
}

void TfrmVolume::AtualizaControles()
{
    // Any Mudou handled while leVolume or escreve has guarda_ set re-reads nothing.
    if (guarda_)
        return;
    const TRConfVoz& v = confVoz();
    leVolume(v.PlayID, v.VolumeID, lbSemVolume, ckbVolume, tkbVolume);
    leVolume(v.PlayID, v.AltaVozID, lbSemAltaVoz, ckbAltaVoz, tkbAltaVoz);
    leVolume(v.RecID, v.GravacaoID, lbSemGravacao, ckbGravacao, tkbGravacao);
}

void TfrmVolume::leVolume(int destino, int conexao, QLabel* rotulo, QCheckBox* caixa, QSlider* barra)
{
    const TMisturadorSom::Nivel n = AudioMixer.LeNivel(destino, conexao);
    // Set while the controls move, so their valueChanged and toggled signals reach escreve and
    // return without writing the level just read back to the mixer.
    guarda_ = true;
    barra->setVisible(!n.SemVolume);
    if (!n.SemVolume)
        barra->setValue(NivelMaximo - n.Esquerdo);
    caixa->setVisible(!n.SemMudo);
    caixa->setChecked(n.Mudo);
    rotulo->setVisible(n.SemVolume);
    guarda_ = false;
}

void TfrmVolume::escreve(int destino, int conexao, QCheckBox* caixa, QSlider* barra)
{
    if (guarda_)
        return;
    guarda_ = true;
    // Both channels get the same level. For example, a slider at 16000 writes 49535 to the left
    // and the right channel.
    const int nivel = NivelMaximo - barra->value();
    AudioMixer.DefineNivel(destino, conexao, nivel, nivel, caixa->isChecked());
    guarda_ = false;
}

TfrmPlacaSom::TfrmPlacaSom(const QStringList& listagem, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPlacaSom"));
    setWindowTitle(QStringLiteral("Placa de Som - Informações"));
    lstLista = new QListWidget(this);
    lstLista->setObjectName(QStringLiteral("lstLista"));
    lstLista->addItems(listagem);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lstLista, 1);
    l->addLayout(botoes);
    resize(560, 420);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        // QFileDialog asks before overwriting.
        QString arquivo = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                       QStringLiteral("Arquivo Texto (*.txt);;Todos Arquivos (*.*)"));
        if (arquivo.isEmpty())
            return;
        // A name with no extension gets ".txt"; a name with any other extension is kept as typed.
        if (QFileInfo(arquivo).suffix().isEmpty())
            arquivo += QStringLiteral(".txt");
        guard(QStringLiteral("Erro ao salvar arquivo.\r\nErro: "), [&] { Salva(arquivo); });
    });
}

void TfrmPlacaSom::Salva(const QString& arquivo) const
{
    QFile f(arquivo);
    // Truncate drops the old contents. A failure to open throws with the file's own error text.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw VekError(f.errorString());
    QTextStream s(&f);
    for (int i = 0; i < lstLista->count(); ++i)
        s << lstLista->item(i)->text() << '\n';
    s.flush();
    // Both the stream status and the file flush are checked, so a failed write throws as well.
    if (s.status() != QTextStream::Ok || !f.flush())
        throw VekError(f.errorString());
}

void MostraTelaVolume()
{
    guard(QStringLiteral("Erro ao abrir configuração de volume.\r\nErro: "), [] {
        if (!janelaVolume)
            janelaVolume = new TfrmVolume(std::make_unique<TMisturadorAlsa>(), frmVEK);
        janelaVolume->show();
        janelaVolume->raise();
        janelaVolume->activateWindow();
    });
}

void MostraTelaPlacaSom()
{
    guard(QStringLiteral("Erro ao abrir informações da placa de som.\r\nErro: "), [] {
        if (!janelaPlacaSom) {
            // The listing is taken once, at creation. It comes from the open volume window's
            // mixer, or otherwise from a temporary ALSA mixer; later calls show the same list.
            const QStringList listagem = janelaVolume ? janelaVolume->AudioMixer.Listagem() : TMisturadorAlsa().Listagem();
            // Qt deletes this window together with its parent when the parent is the volume
            // window. The QPointer then lets a later call rebuild it with a fresh listing.
            janelaPlacaSom = new TfrmPlacaSom(listagem, janelaVolume ? static_cast<QWidget*>(janelaVolume) : frmVEK);
        }
        janelaPlacaSom->show();
        janelaPlacaSom->raise();
    });
}
