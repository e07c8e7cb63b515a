/*
 * The "KIV" options page: a form with the station's nickname, the pop-up and sound boxes, the
 * stations' refresh time in seconds and a button that opens a font dialog, moving values between
 * these controls and the Kiv() settings. Carrega fills the controls and records what they actually
 * show. Valida and Salva compare against those recorded values, so they rely on Carrega having run
 * first. RegistraPaginaKiv hands the page's create, load, check, save and apply steps to the main
 * registry.
 */
#include "PaginaKiv.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/LinhaFormulario.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ui/FonteMensagem.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TPaginaKiv::TPaginaKiv(QWidget* parent) : QWidget(parent)
{
    auto* f = new QFormLayout(this);
    eApelido = new QLineEdit(this);
    eApelido->setObjectName(QStringLiteral("eApelido"));
    // The same 32 characters that Valida checks and Salva cuts to.
    LimitaDigitacao(eApelido, 32);
    ckbPopupTela = CaixaOpcao(this, QStringLiteral("ckbPopupTela"), QStringLiteral("Exibir Tela Pop-up"));
    ckbSonsKiv = CaixaOpcao(this, QStringLiteral("ckbSonsKiv"), QStringLiteral("Reproduzir Sons"));
    // Disabled, so the user cannot change it, but Carrega and Salva still move its value.
    ckbSonsKiv->setEnabled(false);
    // The range is in seconds; the setting is kept in milliseconds.
    speAtualizacao = SpinOpcao(this, QStringLiteral("speAtualizacao"), 30, 90);
    bbtnFonte = new QPushButton(QStringLiteral("&Cores das Mensagens"), this);
    f->addRow(QStringLiteral("Apelido:"), eApelido);
    f->addRow(ckbPopupTela);
    f->addRow(ckbSonsKiv);
    f->addRow(QStringLiteral("Atualização dos Usuários:"),
              LinhaFormulario(this, {speAtualizacao, RotuloOpcao(QStringLiteral("segundos"))}));
    f->addRow(bbtnFonte);
    connect(bbtnFonte, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // The dialog starts from the font already chosen since the load, else from the stored
        // setting. A cancelled dialog leaves fonteEscolhida_ as it was.
        const QFont escolhida =
            QFontDialog::getFont(&ok, fonteEscolhida_.value_or(FonteQt(Kiv().Fonte)), window());
        if (ok)
            fonteEscolhida_ = escolhida;
    });
}

void TPaginaKiv::Carrega()
{
    const TRKiv& k = Kiv();
    eApelido->setText(k.ApelidoCliente);
    ckbPopupTela->setChecked(k.MostrarPopup);
    ckbSonsKiv->setChecked(k.ReproduzirSons);
    // Integer division: 45500 ms shows as 45. A stored value outside 30-90 is clamped by the spin
    // box, e.g. 120000 ms shows as 90.
    speAtualizacao->setValue(k.TempoAtualizacao / 1000);
    // Taken after the controls were set, so these hold what is shown. In the example the recorded
    // 90 makes Salva leave 120000 alone unless the user moves the box.
    apelidoMostrado_ = eApelido->text();
    atualizacaoMostrada_ = speAtualizacao->value();
    // A font chosen at an earlier opening of the page is not carried over.
    fonteEscolhida_.reset();
}

QString TPaginaKiv::Valida() const
{
    // A longer nickname kept in the settings (the computer's name, say) may
    // stay as it is; a changed one must fit the station record.
    if (eApelido->text() != apelidoMostrado_ && eApelido->text().size() > 32)
        return QStringLiteral("O apelido deve ter no máximo 32 caracteres.");
    return {};
}

void TPaginaKiv::Salva()
{
    TRKiv& k = Kiv();
    // An unchanged or blank nickname keeps the stored one; otherwise it is trimmed and cut, so "
    // Ana  " is stored as "Ana".
    if (eApelido->text() != apelidoMostrado_ && !eApelido->text().trimmed().isEmpty())
        k.ApelidoCliente = eApelido->text().trimmed().left(32);
    k.MostrarPopup = ckbPopupTela->isChecked();
    k.ReproduzirSons = ckbSonsKiv->isChecked();
    // Seconds back to milliseconds: 60 becomes 60000.
    if (speAtualizacao->value() != atualizacaoMostrada_)
        k.TempoAtualizacao = speAtualizacao->value() * 1000;
    if (fonteEscolhida_)
        k.Fonte = FonteMensagem(*fonteEscolhida_, k.Fonte);
}

void RegistraPaginaKiv()
{
    TPaginaOpcoes p;
    p.Titulo = QStringLiteral("KIV");
    p.Ordem = 20;
    // Kept out of sight: its values are still loaded and stored.
    p.Oculta = true;
    p.Cria = [] { return new TPaginaKiv; };
    // The casts hold because the registry passes the widget that Cria made.
    p.Carrega = [](QWidget* w) { static_cast<TPaginaKiv*>(w)->Carrega(); };
    p.Valida = [](QWidget* w) { return static_cast<const TPaginaKiv*>(w)->Valida(); };
    p.Salva = [](QWidget* w) { static_cast<TPaginaKiv*>(w)->Salva(); };
    // Written once the program's settings are saved.
    p.Aplica = [](QWidget*) { GravaConfiguracoesKiv(); };
    RegistroPrincipal().Pagina(std::move(p));
}
