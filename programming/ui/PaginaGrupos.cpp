/*
 * Shows and edits the extension groups of the working copy one at a time. They are numbered from
 * 61 on screen, while GrupoAtual counts from 0. Navigation, through updGruposClick or by typing a
 * number, changes GrupoAtual and calls Mostra. Mostra clamps the index, refills the controls and
 * enables them only for a group that exists. Type changes are sent at once, the description is
 * only written to C.Edicao, and members are edited in the table dialog.
 */
#include "programming/ui/PaginaGrupos.h"

#include "programming/extcommands/EdicaoLista.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/SomenteConsulta.h"
#include "platform/ErrorGuard.h"
#include "programming/commands/ComandosGrupo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPaginaGrupos::TPaginaGrupos(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    QGroupBox* gpbGrupos = Grupo("gpbGrupos", QStringLiteral(" Grupos de Ramais "));
    eGrupoAtual = Numerico("eGrupoAtual", 2, gpbGrupos);
    TSomenteConsulta::MarcaConsulta(eGrupoAtual);
    updGruposAnterior = Seta("updGruposAnterior", false, gpbGrupos);
    updGruposProximo = Seta("updGruposProximo", true, gpbGrupos);
    NavegaComTeclado();
    eDescricaoGrupo = Texto("eDescricaoGrupo", 30, gpbGrupos);
    QStringList tipos;
    for (quint8 t = 0; t <= 4; ++t)
        tipos << NomeTipoGrupo(t);
    cmbTipoGrupo = Lista("cmbTipoGrupo", tipos, gpbGrupos);
    stgRamaisGrupo = new QListWidget(gpbGrupos);
    stgRamaisGrupo->setObjectName(QStringLiteral("stgRamaisGrupo"));
    btnEditarGrupo = BotaoDialogo("btnEditarGrupo", QStringLiteral("Editar"), gpbGrupos);
    auto* g = new QGridLayout(gpbGrupos);
    auto* nav = new QHBoxLayout;
    nav->addWidget(new QLabel(QStringLiteral("Grupo:")));
    nav->addWidget(eGrupoAtual);
    nav->addWidget(updGruposAnterior);
    nav->addWidget(updGruposProximo);
    nav->addStretch();
    g->addLayout(nav, 0, 0, 1, 2);
    Linha(g, 1, QStringLiteral("Descrição:"), eDescricaoGrupo);
    Linha(g, 2, QStringLiteral("Tipo:"), cmbTipoGrupo);
    g->addWidget(new QLabel(QStringLiteral("Ramais do grupo:")), 3, 0, Qt::AlignTop);
    g->addWidget(stgRamaisGrupo, 3, 1);
    g->addWidget(btnEditarGrupo, 4, 1, Qt::AlignLeft);
    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbGrupos);
    v->addStretch();

    LigaDialogo(btnEditarGrupo, stgRamaisGrupo, [this] {
        AbreTabela(TabelaLista(std::make_shared<TEdicaoLista>(TEdicaoLista::Grupo(this->C.Pabx, this->C.Edicao,
                                                                                  quint8(GrupoAtual))),
                               this->C),
                   this);
    });
    // Only numbers from 61 to 60 + numGrupos() select a group. With 10 groups, typing 75 is
    // ignored and Mostra writes the current number back. An empty field is left as it is.
    AoSair(eGrupoAtual, [this] {
        if (eGrupoAtual->text().isEmpty())
            return;
        const int n = eGrupoAtual->text().toInt();
        if (n >= 61 && n <= 60 + numGrupos())
            GrupoAtual = n - 61;
        Mostra();
    });
    AoSair(eDescricaoGrupo, [this] {
        // The description is kept only in the working copy; no EfeProg call sends it here.
        this->C.Edicao.Grupos[size_t(GrupoAtual)].fsDescricao = eDescricaoGrupo->text();
    });
    AoEscolher(cmbTipoGrupo, [this](int Item) {
        guard(QStringLiteral("Erro ao programar tipo de grupo.\r\nErro: "), [&] {
            this->C.Edicao.Grupos[size_t(GrupoAtual)].fbTipo = quint8(Item);
            EfeProgGrupo(this->C, quint8(GrupoAtual), 0);
        });
        // Mostra runs outside guard, so the controls are refreshed even when programming the type
        // failed. The new type then enables or disables the other controls.
        Mostra();
    });
}

int TPaginaGrupos::numGrupos() const
{
    // Never below 1, so the wraparound in updGruposClick and the index check in Mostra always have
    // a group 0. Never above Pabx::GruposUsados.
    return std::clamp<int>(C.Pabx.fbNumMaxGrupos, 1, Pabx::GruposUsados);
}

void TPaginaGrupos::updGruposClick(bool Proximo)
{
    const int n = numGrupos();
    // Wraps at both ends: with 10 groups, next from index 9 goes to 0 and previous from 0 goes to
    // 9.
    GrupoAtual = Proximo ? (GrupoAtual + 1 >= n ? 0 : GrupoAtual + 1) : (GrupoAtual <= 0 ? n - 1 : GrupoAtual - 1);
    Mostra();
}

void TPaginaGrupos::Mostra()
{
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar programações de grupo.\r\nErro: "), [&] {
            // An index outside the current range, for example after fbNumMaxGrupos shrinks, falls
            // back to the first group.
            if (GrupoAtual < 0 || GrupoAtual >= numGrupos())
                GrupoAtual = 0;
            TRGrupo& g = C.Edicao.Grupos[size_t(GrupoAtual)];
            eGrupoAtual->setText(QString::number(GrupoAtual + 61));
            eDescricaoGrupo->setText(g.fsDescricao);
            stgRamaisGrupo->clear();
            // Types 0 and 255 both mean no group. The combo then shows row 0, as it also does for
            // a type above 4.
            const bool existe = g.fbTipo != 0 && g.fbTipo != 255;
            cmbTipoGrupo->setCurrentIndex(existe && g.fbTipo <= 4 ? g.fbTipo : 0);
            // A group that does not exist takes no members: they would be
            // dropped when it is sent.
            eDescricaoGrupo->setEnabled(existe);
            stgRamaisGrupo->setEnabled(existe);
            btnEditarGrupo->setEnabled(existe);
            if (!existe)
                return;
            // Members are listed in slot order, up to the smaller of the group's size and the
            // model's slot count, and the list stops at the first Pabx::Nenhum. Each row reads "01
            // - " followed by the flexible number.
            const int vagas = std::min<int>(C.Pabx.fbNumMaxRamaisGrupos, Pabx::MembrosGrupo);
            const int membros = std::min<int>(g.fbTamanho, vagas);
            const TNumeracao n = C.Numeracao();
            for (int k = 0; k < membros && g.fwRamal[size_t(k)] != Pabx::Nenhum; ++k)
                stgRamaisGrupo->addItem(QStringLiteral("%1 - ").arg(k + 1, 2, 10, QLatin1Char('0')) +
                                        n.RamalFlexivel(g.fwRamal[size_t(k)]));
            // The slots past the group's size hold no member.
            if (g.fbTamanho != 0)
                for (int k = g.fbTamanho; k < vagas; ++k)
                    g.fwRamal[size_t(k)] = Pabx::Nenhum;
        });
    });
}
