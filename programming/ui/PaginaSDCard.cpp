/*
 * Builds the "SD-Card" page: two mode lists (off, on, night only), two ring counts, two flag
 * boxes, nine options that are special programmings, and seven buttons that open trunk or
 * extension pickers. Each control writes its field of C.Edicao and sends its command as soon as it
 * is clicked, chosen or left. Mostra refills every control from the working copy inside Preenche
 * and guard.
 */
#include "programming/ui/PaginaSDCard.h"

#include "programming/ui/FrmSeletores.h"
#include "platform/ErrorGuard.h"
#include "programming/commands/ComandosAcessorios.h"
#include "programming/commands/ProgramacoesEspeciais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Entry k is the foProgsEspeciais item of ckbOpcoes[k], in the order of the names and captions
// below. For example, ckbOpcoes[4], "Ampliar tempo", is item 33.
const std::array<int, 9> TPaginaSDCard::ItensOpcoes = {2, 3, 16, 18, 33, 49, 71, 86, 87};

TPaginaSDCard::TPaginaSDCard(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    grpSDCard = Grupo("grpSDCard", QStringLiteral(" Cartão de Memória SD-Card "));
    QWidget* ps = grpSDCard;
    // The combo index is the stored byte itself: 0 off, 1 on, 2 night only.
    const QStringList modos = {QStringLiteral("Desativada"), QStringLiteral("Ativada"), QStringLiteral("Somente noturna")};
    cmbSDSecretaria = Lista("cmbSDSecretaria", modos, ps);
    cmbSDCaixaPostal = Lista("cmbSDCaixaPostal", modos, ps);
    eSDNumToquesSecretaria = Numerico("eSDNumToquesSecretaria", 1, ps);
    eSDNumToquesCaixaPostal = Numerico("eSDNumToquesCaixaPostal", 1, ps);
    ckbSDUnificar = Caixa("ckbSDUnificar", QStringLiteral("Unificar caixa posta e secretária elet."), ps);
    ckbSDSecretariaAltaVoz = Caixa("ckbSDSecretariaAltaVoz", QStringLiteral("Secretárie eletrônica com alta voz"), ps);
    const char* nomes[9] = {"ckbSDMusicaAtendimento", "ckbSDTransbordoAtendimento", "ckbSDTransbordoOcupado",
                            "ckbSDMensagemNoturna",   "ckbSDAmpliarTempo",          "ckbSDDifusaoFinalSemana",
                            "ckbSDMusicaEspera",      "ckbSDGanhoVoz",              "ckbSDFiltroDSP"};
    const QStringList legendas = {
        QStringLiteral("Música após atendimento automático"),     QStringLiteral("Transbordo no atendimento automático"),
        QStringLiteral("Transbordo se ramal digitado ocupado"),   QStringLiteral("Mensagem de atendimento auto. noturna"),
        QStringLiteral("Ampliar tempo de toque de 40s para 90s"), QStringLiteral("Difusão de msg nos finais de semana"),
        QStringLiteral("Musica de espera personalizada"),         QStringLiteral("Aumenta ganho de voz"),
        QStringLiteral("Desativa filtro digital do DSP")};
    auto* g = new QGridLayout(ps);
    Linha(g, 0, QStringLiteral("Secretária eletrônica:"), cmbSDSecretaria);
    Linha(g, 0, QStringLiteral("Número toques secretária elet.:"), eSDNumToquesSecretaria, 2);
    Linha(g, 1, QStringLiteral("Caixa postal:"), cmbSDCaixaPostal);
    Linha(g, 1, QStringLiteral("Número toques caixa postal:"), eSDNumToquesCaixaPostal, 2);
    g->addWidget(ckbSDUnificar, 2, 0, 1, 2);
    g->addWidget(ckbSDSecretariaAltaVoz, 2, 2, 1, 2);
    for (int k = 0; k < 9; ++k) {
        ckbOpcoes[size_t(k)] = Caixa(nomes[k], legendas[k], ps);
        // Two options per row from row 3, so k=5 goes to row 5, column 2, and k=8 to row 7, column
        // 0.
        g->addWidget(ckbOpcoes[size_t(k)], 3 + k / 2, (k % 2) * 2, 1, 2);
    }
    const char* botoes[7] = {"btnSDTroncosAtendimento", "btnSDTroncosSecretaria", "btnSDRamaisSecretaria",
                             "btnSDRamaisVoiceMail",    "btnSDRamaisGravaDifusao", "btnSDRamaisRecebeDifusao",
                             "btnSDRamaisCaixaPostal"};
    const QStringList rotulos = {QStringLiteral("Troncos com atendimento automático:"),
                                 QStringLiteral("Troncos com secretária eletrônica:"),
                                 QStringLiteral("Ramais com acesso a secretária elet.:"),
                                 QStringLiteral("Ramais com acesso a voice mail:"),
                                 QStringLiteral("Ramais com acesso a difusão de msn:"),
                                 QStringLiteral("Ramais que recebem a difusão de msn:"),
                                 QStringLiteral("Ramais com acesso a caixa postal:")};
    for (int k = 0; k < 7; ++k) {
        QPushButton* b = BotaoDialogo(botoes[k], QStringLiteral("..."), ps);
        // The buttons continue at row 8, two per row, so k=6 lands on row 11, column 0.
        Linha(g, 8 + k / 2, rotulos[k], b, (k % 2) * 2);
        // The first two tick trunks, the others one extension flag each.
        LigaDialogo(b, nullptr, [this, k] {
            // Buttons 0 and 1 open the trunk picker with index 0 or 1; buttons 2 to 6 open the
            // extension picker with indices 0 to 4.
            if (k < 2)
                SelecionaTroncosPermissao(this->C, k, this);
            else
                SelecionaRamaisPermissao(this->C, k - 2, this);
        });
    }
    // Column 4 takes the spare width so the four used columns stay packed to the left.
    g->setColumnStretch(4, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(grpSDCard);
    v->addStretch();

    for (size_t k = 0; k < 9; ++k)
        AoClicar(ckbOpcoes[k], [this, k](bool) {
            // The item is flipped, not set from the box, relying on Mostra having synced the box
            // with the same item, then sent with its item number.
            quint8& f = this->C.Edicao.foProgsEspeciais[size_t(ItensOpcoes[k])];
            f = f ? 0 : 1;
            EfeProgEspecial99(this->C, quint8(ItensOpcoes[k]), 0);
        });
    AoClicar(ckbSDUnificar, [this](bool) {
        quint8& f = this->C.Edicao.foUnificarSecretariaCaixa;
        f = f ? 0 : 1;
        EfeProgSDCardUnificar(this->C, 0);
    });
    AoClicar(ckbSDSecretariaAltaVoz, [this](bool) {
        quint8& f = this->C.Edicao.foAltaVozSecretaria;
        f = f ? 0 : 1;
        EfeProgSDCardSecretariaAltaVoz(this->C, 0);
    });
    // The chosen index is stored as the mode byte and sent at once.
    AoEscolher(cmbSDSecretaria, [this](int Item) {
        this->C.Edicao.fbSecretariaEletronica = quint8(Item);
        EfeProgSDCardSecretaria(this->C, 0);
    });
    AoEscolher(cmbSDCaixaPostal, [this](int Item) {
        this->C.Edicao.fbCaixaPostal = quint8(Item);
        EfeProgSDCardCaixaPostal(this->C, 0);
    });
    // Pairs each ring-count field with its byte in the working copy and the command that sends it.
    struct Toques {
        QLineEdit* Campo;
        quint8 TRProgramacoes::*Valor;
        void (*Construtor)(TContextoComandos&, quint8);
    };
    for (const Toques& t : {Toques{eSDNumToquesSecretaria, &TRProgramacoes::fbNumToquesSecretaria,
                                   EfeProgSDCardToquesSecretaria},
                            Toques{eSDNumToquesCaixaPostal, &TRProgramacoes::fbNumToquesCaixaPostal,
                                   EfeProgSDCardToquesCaixaPostal}})
        AoSair(t.Campo, [this, t] {
            bool ok = false;
            const int n = t.Campo->text().toInt(&ok);
            // Text that is not a number, or the same count as stored, sends nothing and leaves the
            // field as typed.
            if (!ok || n == this->C.Edicao.*(t.Valor))
                return;
            this->C.Edicao.*(t.Valor) = quint8(n);
            t.Construtor(this->C, 0);
        });
}

void TPaginaSDCard::Mostra()
{
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar programações sdcard.\r\nErro: "), [&] {
            const TRProgramacoes& e = C.Edicao;
            for (size_t k = 0; k < 9; ++k)
                ckbOpcoes[k]->setChecked(e.foProgsEspeciais[size_t(ItensOpcoes[k])]);
            ckbSDUnificar->setChecked(e.foUnificarSecretariaCaixa);
            ckbSDSecretariaAltaVoz->setChecked(e.foAltaVozSecretaria);
            // A stored mode above 2 leaves the list with no selection (index -1) instead of a
            // wrong item.
            cmbSDSecretaria->setCurrentIndex(e.fbSecretariaEletronica <= 2 ? e.fbSecretariaEletronica : -1);
            cmbSDCaixaPostal->setCurrentIndex(e.fbCaixaPostal <= 2 ? e.fbCaixaPostal : -1);
            eSDNumToquesSecretaria->setText(QString::number(e.fbNumToquesSecretaria));
            eSDNumToquesCaixaPostal->setText(QString::number(e.fbNumToquesCaixaPostal));
        });
    });
}
