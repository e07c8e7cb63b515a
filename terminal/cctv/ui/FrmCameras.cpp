/*
 * A dialog that writes each camera's name, extension, display time and active mark straight into
 * the TCFTV model as the user changes them. Salvar then writes the whole settings file and
 * announces the change through TAvisoCFTV. The carregando_ flag is raised whenever the code itself
 * fills the list or the fields, so the list's signal handlers ignore those changes. Recarrega
 * fills the list, selects the first camera and shows it.
 */
#include "terminal/cctv/ui/FrmCameras.h"

#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ConfigCFTV.h"
#include "terminal/cctv/ui/JanelaCFTV.h"

#include "core/util/ui/LimiteDigitacao.h"
#include "platform/Messages.h"
#include "programming/NumeracaoPabx.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCameras::TfrmCameras(TCFTV& Cftv, TConfigCFTV& Config, QWidget* parent)
    : QDialog(parent), RamalFlexivel([](quint16 i) { return ::RamalFlexivel(i); }),
      RamalFisico([](const QString& t) { return ::RamalFisico(t); }), cftv_(Cftv), config_(Config)
{
    setObjectName(QStringLiteral("frmCameras"));
    setWindowTitle(QStringLiteral("Configurações das Câmeras"));
    lsCameras = new QListWidget(this);
    lsCameras->setObjectName(QStringLiteral("lsCameras"));
    eNome = new QLineEdit(this);
    LimitaDigitacao(eNome, 25);
    eURL = new QLineEdit(this);
    eURL->setReadOnly(true);
    eEquipamento = new QLineEdit(this);
    eEquipamento->setReadOnly(true);
    eCanal = new QLineEdit(this);
    eCanal->setReadOnly(true);
    eRamal = new QLineEdit(this);
    cmbTempoCamera = new QComboBox(this);
    // The item index equals the camera's Tempo: 0 is "Padrão" and 1 to 10 are seconds, the same
    // range CarregaArquivo bounds Tempo to.
    cmbTempoCamera->addItem(QStringLiteral("Padrão"));
    cmbTempoCamera->addItem(QStringLiteral("1 s"));
    for (int s = 2; s <= 10; ++s)
        cmbTempoCamera->addItem(QStringLiteral("%1s").arg(s));
    ckbGravar = new QCheckBox(QStringLiteral("Gravar"), this);
    // The recording mark is shown here but cannot be edited.
    ckbGravar->setEnabled(false);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nome:"), eNome);
    f->addRow(QStringLiteral("Caminho (url) da câmera:"), eURL);
    f->addRow(QStringLiteral("Equipamento (DVR)"), eEquipamento);
    f->addRow(QStringLiteral("Canal/Câmera"), eCanal);
    f->addRow(QStringLiteral("Ramal/Porteiro associado:"), eRamal);
    f->addRow(QStringLiteral("Tempo de Exibição"), cmbTempoCamera);
    f->addRow(ckbGravar);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(lsCameras, 1);
    corpo->addLayout(f, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);
    resize(760, 360);

    connect(lsCameras, &QListWidget::currentRowChanged, this, [this] {
        if (!carregando_)
            mostraCamera();
    });
    connect(lsCameras, &QListWidget::itemChanged, this, [this] {
        if (!carregando_)
            marcasClicadas();
    });
    // textEdited fires only when the user types, not on setText, so showing a camera never writes
    // back to it.
    connect(eNome, &QLineEdit::textEdited, this, [this] {
        if (TCamera* c = cftv_.PegaCamera(lsCameras->currentRow())) {
            c->Nome = eNome->text();
            // Renaming the item emits itemChanged, which would otherwise rerun marcasClicadas.
            carregando_ = true;
            lsCameras->currentItem()->setText(c->Nome);
            carregando_ = false;
        }
    });
    // activated, unlike currentIndexChanged, fires only for the user's own choice.
    connect(cmbTempoCamera, &QComboBox::activated, this, [this](int i) {
        if (TCamera* c = cftv_.PegaCamera(lsCameras->currentRow()))
            c->Tempo = i;
    });
    connect(eRamal, &QLineEdit::editingFinished, this, &TfrmCameras::ramalEditado);
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        // The model already holds every edit; the notice goes out whether or not the save
        // succeeded.
        config_.Salva();
        TAvisoCFTV::Instancia().Avisa();
    });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    Recarrega();
}

void TfrmCameras::Recarrega()
{
    // Clearing the list and selecting row 0 both emit currentRowChanged. The flag stops those from
    // showing cameras, and mostraCamera runs once at the end.
    carregando_ = true;
    lsCameras->clear();
    const int total = cftv_.TotalCameras();
    for (int i = 0; i < total; ++i) {
        const TCamera* c = cftv_.PegaCamera(i);
        auto* item = new QListWidgetItem(c->Nome, lsCameras);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c->Ativar ? Qt::Checked : Qt::Unchecked);
    }
    if (total > 0)
        lsCameras->setCurrentRow(0);
    carregando_ = false;
    mostraCamera();
}

void TfrmCameras::mostraCamera()
{
    const int i = lsCameras->currentRow();
    const TCamera* c = cftv_.PegaCamera(i);
    carregando_ = true;
    if (c) {
        eNome->setText(c->Nome);
        eURL->setText(c->Url);
        // The "no extension" value 0xFFFF shows as an empty field.
        eRamal->setText(c->Ramal == 0xFFFF ? QString() : RamalFlexivel(c->Ramal));
        eCanal->setText(QString::number(c->Canal));
        eEquipamento->setText(cftv_.ModeloCamera(i));
        ckbGravar->setChecked(c->Gravar);
        // Bounded to the list's items, 0 to 10.
        cmbTempoCamera->setCurrentIndex(qBound(0, c->Tempo, 10));
    } else {
        // With no camera selected, the text fields are emptied and the loops below disable the
        // controls.
        for (QLineEdit* e : {eNome, eURL, eRamal, eCanal, eEquipamento})
            e->clear();
    }
    carregando_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{eNome, eRamal, cmbTempoCamera, btnSalvar})
        w->setEnabled(c != nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{eURL, eEquipamento, eCanal})
        w->setEnabled(c != nullptr);
}

void TfrmCameras::ramalEditado()
{
    // Leaving the field unchanged, or the focus the warning takes, is no edit.
    if (!eRamal->isModified())
        return;
    // Cleared first, so the editingFinished that follows when the warning takes the focus returns
    // at once.
    eRamal->setModified(false);
    TCamera* c = cftv_.PegaCamera(lsCameras->currentRow());
    if (!c)
        return;
    const QString texto = eRamal->text().trimmed();
    if (texto.isEmpty()) {
        // An empty field unties the camera from any extension.
        c->Ramal = 0xFFFF;
        return;
    }
    // RamalFisico answers 0xFFFF for text it cannot convert.
    const quint16 indice = RamalFisico(texto);
    if (indice != 0xFFFF) {
        c->Ramal = indice;
        return;
    }
    // The camera keeps its previous extension; only the field is emptied.
    eRamal->clear();
    Mensagens().warn(QStringLiteral("Ramal Flexível Inválido!"), QStringLiteral("Atenção"));
}

void TfrmCameras::marcasClicadas()
{
    // Every row is read again, so one checkbox change updates Ativar for every listed camera.
    for (int i = 0; i < lsCameras->count(); ++i)
        if (TCamera* c = cftv_.PegaCamera(i))
            c->Ativar = lsCameras->item(i)->checkState() == Qt::Checked;
}

void MostraTelaCameras()
{
    // The static pointer keeps one dialog between calls, and reads null once that dialog is
    // destroyed.
    static QPointer<TfrmCameras> janela;
    MostraJanelaCFTV(janela);
}
