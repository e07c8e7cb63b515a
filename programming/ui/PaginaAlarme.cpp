/*
 * Builds the alarm page: option boxes, password, dialled number, delay, trigger time and
 * sensitivity, beside a grid of programmed actuations with an Edit button. Each option box writes
 * one TRAlarme field in C.Edicao and calls its EfeProgAlarme* builder. The text fields go through
 * Altera*Alarme rules; when a rule returns false, Recusa puts the stored value back. Mostra
 * refills the controls from C.Edicao.Alarme and rebuilds the grid rows through
 * TEdicaoAcionamentos.
 */
#include "programming/ui/PaginaAlarme.h"

#include "programming/ui/FrmEditAcionamentos.h"

#include "platform/ErrorGuard.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/RegrasAlarme.h"
#include "programming/extcommands/TabelasEdicao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TPaginaAlarme::TPaginaAlarme(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    QGroupBox* gpbAlarme = Grupo("gpbAlarme", QStringLiteral("Alarme "));
    QWidget* pa = gpbAlarme;
    ckbAlarmeAtivar = Caixa("ckbAlarmeAtivar", QStringLiteral("Ativar"), pa);
    ckbAlarmeSilencioso = Caixa("ckbAlarmeSilencioso", QStringLiteral("Alarme Silencioso"), pa);
    ckbAlarmeGeral = Caixa("ckbAlarmeGeral", QStringLiteral("Alerta Geral"), pa);
    ckbAlarmeExterno = Caixa("ckbAlarmeExterno", QStringLiteral("Atuador Externo"), pa);
    ckbAlarmeAtandedor = Caixa("ckbAlarmeAtandedor", QStringLiteral("Alarme Atendedor"), pa);
    ckbAlarmeAltaVoz = Caixa("ckbAlarmeAltaVoz", QStringLiteral("Alarme Alta Voz "), pa);
    ckbAlarmeSensorNivelAlto = Caixa("ckbAlarmeSensorNivelAlto", QStringLiteral("Sensor nivel alto(5V ou 12V)"), pa);
    eAlarmeSenha = Senha("eAlarmeSenha", pa);
    eAlarmeNumero = Numerico("eAlarmeNumero", 17, pa);
    // Lifts any maximum width, so the 17-character field can widen with the layout.
    eAlarmeNumero->setMaximumWidth(QWIDGETSIZE_MAX);
    eAlarmeTempoRetardo = Numerico("eAlarmeTempoRetardo", 2, pa);
    eAlarmeTempoDisparo = Numerico("eAlarmeTempoDisparo", 2, pa);
    // The combo index is the stored fbSensibilidade itself: entry 0 is blank and entries 1 to 9
    // are the listed steps.
    cmbAlarmeSensibilidade =
        Lista("cmbAlarmeSensibilidade", {QString(), QStringLiteral("1 - 100ms"), QStringLiteral("2 - 200ms"),
                                         QStringLiteral("3 - 400ms"), QStringLiteral("4 - 800ms"), QStringLiteral("5 - 1600ms"),
                                         QStringLiteral("6 - 3.2s"), QStringLiteral("7 - 6.4s"), QStringLiteral("8 - 12.8s"),
                                         QStringLiteral("9 - 25.6s")},
              pa);
    {
        auto* g = new QGridLayout(pa);
        g->addWidget(ckbAlarmeAtivar, 0, 0);
        Linha(g, 1, QStringLiteral("Senha de programação:"), eAlarmeSenha);
        Linha(g, 2, QStringLiteral("Número discado:"), eAlarmeNumero);
        Linha(g, 3, QStringLiteral("Tempo de Retardo(seg):"), eAlarmeTempoRetardo);
        Linha(g, 4, QStringLiteral("Tempo de Disparo(min):"), eAlarmeTempoDisparo);
        Linha(g, 5, QStringLiteral("Sensibilidade:"), cmbAlarmeSensibilidade);
        g->addWidget(ckbAlarmeSilencioso, 0, 2);
        g->addWidget(ckbAlarmeGeral, 1, 2);
        g->addWidget(ckbAlarmeExterno, 2, 2);
        g->addWidget(ckbAlarmeAtandedor, 3, 2);
        g->addWidget(ckbAlarmeAltaVoz, 4, 2);
        g->addWidget(ckbAlarmeSensorNivelAlto, 5, 2);
    }
    QGroupBox* gpbAcionamentos = Grupo("gpbAcionamentos", QStringLiteral(" Acionamentos Programados "));
    stgAcionamentos = Grade("stgAcionamentos", {QStringLiteral("Cod:"), QStringLiteral("Horário:"),
                                                QStringLiteral("Opção:"), QStringLiteral("Temp:")},
                            gpbAcionamentos);
    {
        auto* v = new QVBoxLayout(gpbAcionamentos);
        v->addWidget(stgAcionamentos);
        QPushButton* btnEditarAcionamentos = BotaoDialogo("btnEditarAcionamentos", QStringLiteral("Editar"), gpbAcionamentos);
        // The grid only shows the actuations; they are edited in the dialog that
        // MostraTelaAcionamentos opens, with this page as parent.
        LigaDialogo(btnEditarAcionamentos, stgAcionamentos, [this] { MostraTelaAcionamentos(this->C, this); });
        v->addWidget(btnEditarAcionamentos, 0, Qt::AlignLeft);
    }
    auto* h = new QHBoxLayout(this);
    // The alarm group and the actuations group share the width 3 to 2.
    h->addWidget(gpbAlarme, 3);
    h->addWidget(gpbAcionamentos, 2);

    struct Opcao {
        QCheckBox* Caixa;
        // A pointer to the 0/1 byte of TRAlarme that the box sets.
        quint8 TRAlarme::*Campo;
        void (*Construtor)(TContextoComandos&, quint8);
    };
    for (const Opcao& o : {Opcao{ckbAlarmeAtivar, &TRAlarme::foAtiva, EfeProgAlarmeAtivar},
                           Opcao{ckbAlarmeSilencioso, &TRAlarme::foSilencioso, EfeProgAlarmeSilencioso},
                           Opcao{ckbAlarmeGeral, &TRAlarme::foGeral, EfeProgAlarmeAlertaGeral},
                           Opcao{ckbAlarmeExterno, &TRAlarme::foExterno, EfeProgAlarmeAtuadorExterno},
                           Opcao{ckbAlarmeAtandedor, &TRAlarme::foAtendedor, EfeProgAlarmeAtendedor},
                           Opcao{ckbAlarmeAltaVoz, &TRAlarme::foAltaVoz, EfeProgAlarmeAltaVoz},
                           Opcao{ckbAlarmeSensorNivelAlto, &TRAlarme::foSensorNivelAlto, EfeProgAlarmeSensorNivelAlto}})
        AoClicar(o.Caixa, [this, o](bool Marcado) {
            // Every click stores the new state and builds the command, without comparing it to the
            // stored value.
            this->C.Edicao.Alarme.*(o.Campo) = Marcado ? 1 : 0;
            o.Construtor(this->C, 0);
        });
    AoSair(eAlarmeSenha, [this] {
        guard(QStringLiteral("Erro ao programar alarme senha\r\nErro: "), [&] {
            // A refused password shows the stored one again, zero-padded to 4 digits (5 becomes
            // "0005"). The message is left empty when the typed text already had 4 characters.
            if (!AlteraSenhaAlarme(this->C, eAlarmeSenha->text()))
                Recusa(eAlarmeSenha, QStringLiteral("%1").arg(this->C.Edicao.Alarme.fwSenha, 4, 10, QLatin1Char('0')),
                       eAlarmeSenha->text().size() == 4 ? QString() : QStringLiteral("Senha do alarme: 4 dígitos"));
        });
    });
    AoSair(eAlarmeNumero, [this] {
        guard(QStringLiteral("Erro ao programar alarme número\r\nErro: "), [&] {
            // The message is left empty when the typed number equals the stored one.
            if (!AlteraNumeroAlarme(this->C, eAlarmeNumero->text()))
                Recusa(eAlarmeNumero, this->C.Edicao.Alarme.fsNumero,
                       eAlarmeNumero->text() == this->C.Edicao.Alarme.fsNumero
                           ? QString()
                           : QStringLiteral("Número discado: 3 dígitos ou mais, ou vazio"));
        });
    });
    AoSair(eAlarmeTempoRetardo, [this] {
        guard(QStringLiteral("Erro ao programar alarme tempo retardo\r\nErro: "), [&] {
            // A refused delay only restores the stored value, with an empty message.
            if (!AlteraTempoRetardoAlarme(this->C, eAlarmeTempoRetardo->text()))
                Recusa(eAlarmeTempoRetardo, QString::number(this->C.Edicao.Alarme.fwTempoRetardo), QString());
        });
    });
    AoSair(eAlarmeTempoDisparo, [this] {
        guard(QStringLiteral("Erro ao programar alarme tempo disparo\r\nErro: "), [&] {
            // Read before the rule runs, so the restore and the comparison use the value from
            // before this edit.
            const QString armazenado = QString::number(this->C.Edicao.Alarme.fwTempoDisparo);
            if (!AlteraTempoDisparoAlarme(this->C, eAlarmeTempoDisparo->text()))
                Recusa(eAlarmeTempoDisparo, armazenado,
                       eAlarmeTempoDisparo->text() == armazenado ? QString()
                                                                 : QStringLiteral("Tempo de Disparo: 0 a 30 min"));
        });
    });
    AoEscolher(cmbAlarmeSensibilidade, [this](int Item) {
        // Choosing the stored index sends nothing, so setting the combo to the stored value does
        // not resend it.
        if (Item == this->C.Edicao.Alarme.fbSensibilidade)
            return;
        this->C.Edicao.Alarme.fbSensibilidade = quint8(Item);
        EfeProgAlarmeSensibilidade(this->C, 0);
    });
}

void TPaginaAlarme::Mostra()
{
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar programações de alarme.\r\nErro: "), [&] {
            const TRAlarme& a = C.Edicao.Alarme;
            ckbAlarmeAtivar->setChecked(a.foAtiva);
            ckbAlarmeSilencioso->setChecked(a.foSilencioso);
            ckbAlarmeGeral->setChecked(a.foGeral);
            ckbAlarmeExterno->setChecked(a.foExterno);
            ckbAlarmeAtandedor->setChecked(a.foAtendedor);
            ckbAlarmeAltaVoz->setChecked(a.foAltaVoz);
            ckbAlarmeSensorNivelAlto->setChecked(a.foSensorNivelAlto);
            eAlarmeSenha->setText(QStringLiteral("%1").arg(a.fwSenha, 4, 10, QLatin1Char('0')));
            eAlarmeNumero->setText(a.fsNumero);
            eAlarmeTempoRetardo->setText(QString::number(a.fwTempoRetardo));
            eAlarmeTempoDisparo->setText(QString::number(a.fwTempoDisparo));
            // A stored value above 9 has no entry, and -1 leaves the combo with no selection.
            cmbAlarmeSensibilidade->setCurrentIndex(a.fbSensibilidade <= 9 ? a.fbSensibilidade : -1);
        });
    });
    // Has its own guard, so a failure while showing the alarm fields does not stop the grid from
    // being filled, and the reverse.
    guard(QStringLiteral("Erro ao mostrar programações de acionamentos.\r\nErro: "), [&] {
        TEdicaoAcionamentos tabela;
        tabela.Inicia(C.Edicao);
        QList<QStringList> linhas;
        // One row per actuation slot; the option column is shown in lower case.
        for (int l = 0; l < Pabx::Acionamentos; ++l) {
            QStringList c = tabela.Celulas(l);
            c[2] = c[2].toLower();
            linhas << c;
        }
        PreencheGrade(stgAcionamentos, linhas);
    });
}
