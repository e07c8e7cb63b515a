/*
 * Edits the list of CCTV devices held in a TCFTV model in place. The list on the left shows each
 * device with a check box for its active state, and the form on the right shows the selected
 * device. Every field edit is written at once into the selected TEquipamento through the campo
 * helper. Code that fills widgets sets carregando_, so the signals it provokes are ignored.
 * "Salvar" rebuilds the snapshot URLs, writes the configuration and sends a notice. "teste"
 * downloads the selected device's first camera snapshot through TBaixaUrl and shows it scaled in
 * imgTeste. MostraTelaEquipamentosCFTV keeps one window and refills it each time it opens.
 */
#include "terminal/cctv/ui/FrmEquipamentosCFTV.h"

#include "terminal/cctv/BaixaUrl.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ConfigCFTV.h"
#include "terminal/cctv/ui/JanelaCFTV.h"
#include "terminal/cctv/ScreenShot.h"

#include "core/app/ui/LinhaFormulario.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmEquipamentosCFTV::TfrmEquipamentosCFTV(TCFTV& Cftv, TConfigCFTV& Config, QWidget* parent)
    : QDialog(parent), cftv_(Cftv), config_(Config), baixa_(new TBaixaUrl(this))
{
    setObjectName(QStringLiteral("frmEquipamentosCFTV"));
    setWindowTitle(QStringLiteral("Cadastro de Equipamentos de CFTV"));

    lsEquipamentos = new QListWidget(this);
    lsEquipamentos->setObjectName(QStringLiteral("lsEquipamentos"));
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnRemover = new QPushButton(QStringLiteral("Remover"), this);
    ckbAtivar = new QCheckBox(QStringLiteral("Ativar Visualização Automática"), this);
    ckbSomenteFotos = new QCheckBox(QStringLiteral("Somente Fotos"), this);
    // Shown ticked and disabled: only snapshots are shown.
    ckbSomenteFotos->setChecked(true);
    ckbSomenteFotos->setEnabled(false);
    udFrames = new QSpinBox(this);
    udFrames->setRange(1, 10);
    udTempoChaveamento = new QSpinBox(this);
    udTempoChaveamento->setRange(1, 10);

    cmbModelo = new QComboBox(this);
    for (int m = 0; m < TEquipamento::NumModelos; ++m)
        cmbModelo->addItem(TEquipamento::NomeModelo(m));
    eNome = new QLineEdit(this);
    LimitaDigitacao(eNome, 25);
    eIP = new QLineEdit(this);
    eUsuario = new QLineEdit(this);
    eSenha = new QLineEdit(this);
    eSenha->setEchoMode(QLineEdit::Password);
    ePortaHTTP = new QLineEdit(this);
    ePortaHTTP->setValidator(new QIntValidator(1, 65535, ePortaHTTP));
    speCameras = new QSpinBox(this);
    // The upper bound is CamerasAtivasNaJanela (20), so a device can be given at most 20 cameras
    // from this window.
    speCameras->setRange(1, CamerasAtivasNaJanela);
    ckbGravar = new QCheckBox(QStringLiteral("Gravar"), this);
    imgTeste = new QLabel(this);
    imgTeste->setObjectName(QStringLiteral("imgTeste"));
    imgTeste->setFixedSize(320, 240);
    imgTeste->setFrameShape(QFrame::Box);
    imgTeste->setAlignment(Qt::AlignCenter);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnTeste = new QPushButton(QStringLiteral("teste"), this);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(lsEquipamentos);
    auto* botoesLista = new QHBoxLayout;
    botoesLista->addWidget(btnAdicionar);
    botoesLista->addWidget(btnRemover);
    esquerda->addLayout(botoesLista);
    esquerda->addWidget(ckbAtivar);
    esquerda->addWidget(ckbSomenteFotos);
    esquerda->addWidget(LinhaFormulario(this, {udFrames, new QLabel(QStringLiteral("frames/s"), this)}));
    esquerda->addWidget(LinhaFormulario(this, {udTempoChaveamento, new QLabel(QStringLiteral("Chaveamento(s)"), this)}));

    auto* dados = new QGroupBox(QStringLiteral("Equipamento"), this);
    auto* f = new QFormLayout(dados);
    f->addRow(QStringLiteral("Modelo:"), cmbModelo);
    f->addRow(QStringLiteral("Nome:"), eNome);
    f->addRow(QStringLiteral("IP do Equipamento"), eIP);
    f->addRow(QStringLiteral("Usuário:"), eUsuario);
    f->addRow(QStringLiteral("Senha"), eSenha);
    f->addRow(QStringLiteral("Porta HTTP:"), ePortaHTTP);
    f->addRow(QStringLiteral("Câmeras Ativas:"), speCameras);
    f->addRow(ckbGravar);
    f->addRow(imgTeste);

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 1);
    corpo->addWidget(dados, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnTeste);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);

    // Row changes made by Recarrega, adiciona and remove are skipped here, because each of them
    // calls mostraEquipamento itself once the list is settled.
    connect(lsEquipamentos, &QListWidget::currentRowChanged, this, [this] {
        if (!carregando_)
            mostraEquipamento();
    });
    // itemChanged also fires for check states set by code (Recarrega, mostraEquipamento,
    // marcasClicadas), so only changes made outside carregando_ reach marcasClicadas.
    connect(lsEquipamentos, &QListWidget::itemChanged, this, [this] {
        if (!carregando_)
            marcasClicadas();
    });
    // Connects a control's signal to a handler that applies the control's value to the selected
    // device. The handler does nothing while loading or when no row maps to a device, so each
    // field below needs a single line.
    auto campo = [this](auto sinal, auto* controle, auto aplica) {
        connect(controle, sinal, this, [this, aplica] {
            if (carregando_)
                return;
            if (TEquipamento* e = selecionado())
                aplica(*e);
        });
    };
    // Renaming also updates the list item's text, so the list follows the name as it is typed.
    campo(&QLineEdit::textEdited, eNome, [this](TEquipamento& e) {
        e.Nome = eNome->text();
        lsEquipamentos->currentItem()->setText(e.Nome);
    });
    campo(&QLineEdit::textEdited, eIP, [this](TEquipamento& e) { e.IP = eIP->text().trimmed(); });
    campo(&QLineEdit::textEdited, eUsuario, [this](TEquipamento& e) { e.Usuario = eUsuario->text(); });
    campo(&QLineEdit::textEdited, eSenha, [this](TEquipamento& e) { e.Senha = eSenha->text(); });
    // The validator still lets an empty text through while typing; text that does not parse leaves
    // the stored port as it was.
    campo(&QLineEdit::textEdited, ePortaHTTP, [this](TEquipamento& e) {
        bool ok = false;
        const int porta = ePortaHTTP->text().toInt(&ok);
        if (ok)
            e.PortaHTTP = porta;
    });
    campo(&QSpinBox::valueChanged, speCameras, [this](TEquipamento& e) { e.CamerasAtivas = speCameras->value(); });
    campo(&QCheckBox::clicked, ckbGravar, [this](TEquipamento& e) { e.Gravar = ckbGravar->isChecked(); });
    // activated fires only on a user choice, not on setCurrentIndex. After the model is applied,
    // the spin box is refreshed from the device under carregando_, so its valueChanged does not
    // write the old count back.
    campo(&QComboBox::activated, cmbModelo, [this](TEquipamento& e) {
        DefineModeloEquipamento(e, cmbModelo->currentIndex());
        carregando_ = true;
        speCameras->setValue(e.CamerasAtivas);
        carregando_ = false;
    });
    // Turning the automatic display on or off rebuilds the snapshot URLs at once.
    connect(ckbAtivar, &QCheckBox::clicked, this, [this] {
        cftv_.Ativado = ckbAtivar->isChecked();
        cftv_.MontaUrls(TEquipamento::Snapshot);
    });
    connect(udFrames, &QSpinBox::valueChanged, this, [this](int v) {
        if (!carregando_)
            cftv_.FrameRate = v;
    });
    connect(udTempoChaveamento, &QSpinBox::valueChanged, this, [this](int v) {
        if (!carregando_)
            cftv_.TempoChaveamento = v;
    });
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmEquipamentosCFTV::adiciona);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmEquipamentosCFTV::remove);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmEquipamentosCFTV::salva);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTeste, &QPushButton::clicked, this, &TfrmEquipamentosCFTV::testa);
    // The JPEG is reduced to the label's width in the background. The test button is enabled again
    // only in the callback, so a second test cannot start while one is still running.
    connect(baixa_, &TBaixaUrl::Concluido, this, [this](const QByteArray& jpeg) {
        ReduzImagemAoFundo(jpeg, imgTeste->width(), this, [this](const QImage& imagem, const QString& erro) {
            btnTeste->setEnabled(true);
            if (imagem.isNull())
                Mensagens().error(QStringLiteral("Erro ao mostrar imagem.\r\nErro: ") + erro);
            else
                imgTeste->setPixmap(QPixmap::fromImage(imagem));
        });
    });
    // On a download failure the button comes back, the old picture is cleared and the error text
    // is shown after the standard failure prefix.
    connect(baixa_, &TBaixaUrl::Falhou, this, [this](const QString& erro) {
        btnTeste->setEnabled(true);
        imgTeste->clear();
        Mensagens().error(TBaixaUrl::TextoFalha() + erro);
    });
    Recarrega();
}

// Returns null when no row is current or the row is outside the model's range, for example during
// a list clear.
TEquipamento* TfrmEquipamentosCFTV::selecionado() const
{
    const int i = lsEquipamentos->currentRow();
    return i >= 0 && i < cftv_.Count() ? cftv_.PegaEquipamento(i) : nullptr;
}

void TfrmEquipamentosCFTV::Recarrega()
{
    // carregando_ covers the clear, the spin boxes and every setCheckState, so none of them writes
    // back into the model. It is reset before mostraEquipamento, which sets it again for its own
    // changes.
    carregando_ = true;
    lsEquipamentos->clear();
    ckbAtivar->setChecked(cftv_.Ativado);
    udFrames->setValue(cftv_.FrameRate);
    udTempoChaveamento->setValue(cftv_.TempoChaveamento);
    for (int i = 0; i < cftv_.Count(); ++i) {
        const TEquipamento* e = cftv_.Equipamento(i);
        auto* item = new QListWidgetItem(e->Nome, lsEquipamentos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e->Ativado ? Qt::Checked : Qt::Unchecked);
    }
    if (lsEquipamentos->count() > 0)
        lsEquipamentos->setCurrentRow(0);
    carregando_ = false;
    mostraEquipamento();
}

void TfrmEquipamentosCFTV::mostraEquipamento()
{
    carregando_ = true;
    if (const TEquipamento* e = selecionado()) {
        // The current item's check box is resynced from the device's Ativado flag.
        lsEquipamentos->currentItem()->setCheckState(e->Ativado ? Qt::Checked : Qt::Unchecked);
        cmbModelo->setCurrentIndex(e->Modelo);
        eNome->setText(e->Nome);
        eIP->setText(e->IP);
        eUsuario->setText(e->Usuario);
        eSenha->setText(e->Senha);
        ePortaHTTP->setText(QString::number(e->PortaHTTP));
        // A stored count below 1 shows as 1. The model is not changed, because carregando_ blocks
        // the spin box handler.
        speCameras->setValue(qMax(1, e->CamerasAtivas));
        ckbGravar->setChecked(e->Gravar);
    } else {
        // With nothing selected only the text fields are cleared; the combo box, spin box and
        // check box keep their values but are disabled by habilita.
        for (QLineEdit* c : {eNome, eIP, eUsuario, eSenha, ePortaHTTP})
            c->clear();
    }
    imgTeste->clear();
    carregando_ = false;
    habilita();
}

void TfrmEquipamentosCFTV::habilita()
{
    const bool ha = selecionado() != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbModelo, eNome, eIP, eUsuario, eSenha, ePortaHTTP, speCameras, ckbGravar})
        w->setEnabled(ha);
    // The test button stays off while a download is in progress, even with a device selected.
    btnTeste->setEnabled(ha && !baixa_->Ocupado());
    btnRemover->setEnabled(ha);
}

void TfrmEquipamentosCFTV::marcasClicadas()
{
    // Collects every item's check state in list order and hands them all to the model. When
    // AplicaMarcas refuses them, the checks are rebuilt from the model's Ativado flags, which
    // undoes the click.
    QList<bool> marcas;
    for (int i = 0; i < lsEquipamentos->count(); ++i)
        marcas << (lsEquipamentos->item(i)->checkState() == Qt::Checked);
    if (cftv_.AplicaMarcas(marcas))
        return;
    carregando_ = true;
    for (int i = 0; i < lsEquipamentos->count() && i < cftv_.Count(); ++i)
        lsEquipamentos->item(i)->setCheckState(cftv_.Equipamento(i)->Ativado ? Qt::Checked : Qt::Unchecked);
    carregando_ = false;
}

void TfrmEquipamentosCFTV::adiciona()
{
    // The new device is appended to the model first. Its list item is added, checked and made
    // current under carregando_, and the form is then filled from it.
    TEquipamento* e = cftv_.NovoEquipamento();
    carregando_ = true;
    auto* item = new QListWidgetItem(e->Nome, lsEquipamentos);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    lsEquipamentos->setCurrentRow(lsEquipamentos->count() - 1);
    carregando_ = false;
    mostraEquipamento();
}

void TfrmEquipamentosCFTV::remove()
{
    const int i = lsEquipamentos->currentRow();
    if (i < 0 || i >= cftv_.Count())
        return;
    // The device is removed from the model before the list item at the same index. takeItem moves
    // the current row, which carregando_ keeps from reaching mostraEquipamento.
    cftv_.RemoveEquipamento(i);
    carregando_ = true;
    delete lsEquipamentos->takeItem(i);
    carregando_ = false;
    mostraEquipamento();
}

void TfrmEquipamentosCFTV::salva()
{
    // The URLs are rebuilt from the edited fields before the configuration is written, and the
    // notice is sent after it.
    cftv_.MontaUrls(TEquipamento::Snapshot);
    config_.Salva();
    TAvisoCFTV::Instancia().Avisa();
}

void TfrmEquipamentosCFTV::testa()
{
    // The URLs are rebuilt first, so the test uses the fields as they are now, even unsaved ones.
    cftv_.MontaUrls(TEquipamento::Snapshot);
    const TEquipamento* e = selecionado();
    if (!e)
        return;
    // The first camera: every model has one.
    btnTeste->setEnabled(false);
    imgTeste->clear();
    baixa_->BaixaCamera(*e, e->Cameras[0].Url);
}

void MostraTelaEquipamentosCFTV()
{
    // The static QPointer keeps the window between calls and becomes null if the window is
    // destroyed, so a new one is then created.
    static QPointer<TfrmEquipamentosCFTV> janela;
    MostraJanelaCFTV(janela);
}
