// The tabs "GERAIS" (PBX-wide settings) and "ACESSORIOS" (boards, video and
// cameras) of the programming screen.
#include "platform/VekError.h"
#include "programming/commands/Capacidade.h"
#include "programming/commands/ComandosAcessorios.h"
#include "programming/commands/ComandosGerais.h"
#include "programming/commands/ComandosVideo.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "web/TelaProgramacoesAbaWeb.h"

// Gerais keeps SoAlerta and FormAntes off. Acessorios sets FormAntes, so the lkForm line exists
// before SALVAR writes fields such as leNumPlacas and NUM_CAMERAS.
const TAbaWeb TAbasGeraisWeb::Gerais{"GERAIS", atualizaGerais, salvaGerais, constroiGerais,
                                     "Erro ao enviar as programações gerais.\r\nMotivo(s):"};
const TAbaWeb TAbasGeraisWeb::Acessorios{"ACESSORIOS", atualizaAcessorios, salvaAcessorios, constroiAcessorios,
                                         "Erro ao enviar as programações de acessórios.\r\nMotivo(s):", false, true};

namespace {

// Zero-padded "HH:MM"; (7, 5) gives "07:05". salvaGerais reads this shape back by position.
QString horaMinutoWeb(int hora, int minuto)
{
    return QStringLiteral("%1:%2").arg(hora, 2, 10, QLatin1Char('0')).arg(minuto, 2, 10, QLatin1Char('0'));
}

// 0 general (day and night), 1 day, 2 night attendant, by the posted combo.
int tipoAtendedorWeb(const QString& texto)
{
    // Any other text, including "Geral" or an empty value, gives 0.
    if (texto == QLatin1String("Diurno"))
        return 1;
    if (texto == QLatin1String("Noturno"))
        return 2;
    return 0;
}

} // namespace

// Reads the edit copy (Ed), not the live programming, so unsent changes are shown.
void TAbasGeraisWeb::atualizaGerais(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações gerais.\r\nErro: "), [&] {
        const TRProgramacoes& e = A.Ed();
        A.Form();
        A.V(QStringLiteral("eTroncos"), QString::number(e.fbNumTroncos));
        A.V(QStringLiteral("eRamais"), QString::number(e.fwNumRamais));
        A.S(QStringLiteral("cmbTipoPabx"), ModeloParaIndice(e.fbTipo));
        A.S(QStringLiteral("cmbPerfil"), e.fbPerfil);
        // The programming password never goes to the browser: the field
        // stays empty, and left so it keeps the stored one.
        A.V(QStringLiteral("eSenha"), QString());
        A.V(QStringLiteral("eProgramador"), A.Flex(e.fwProgramador));
        A.S(QStringLiteral("cmbMusica"), e.fbMusica);
        // Stored as the sending takes it: 1 to 9999 is a password, anything
        // else leaves external access off.
        A.Segredo(QStringLiteral("eSenhaExterna"), e.fwSenhaTco >= 1 && e.fwSenhaTco <= 9999);
        A.V(QStringLiteral("eTempoExterna"), QString::number(e.fwTempoLigacaoRemota));
        A.V(QStringLiteral("leRamalSindico"), A.Flex(e.fwRamalSindico));
        A.V(QStringLiteral("leEnlaces"), QString::number(e.fbEnlacesExterno));
        A.V(QStringLiteral("leFlashExterno"), QString::number(e.fwFlashExterno));
        // The attendant shown depends on the posted combo. "Geral" shows the attendant only when
        // day and night agree; with day 3 and night 5 it shows "Nenhum". Any text other than
        // "Diurno" shows the night attendant.
        const QString tipo = A.Valor(QStringLiteral("cmbTipoAtendedor"));
        if (tipo == QLatin1String("Geral"))
            A.V(QStringLiteral("eAtendedor"),
                e.fwAtendedor == e.fwAtendedorNoturno ? A.Flex(e.fwAtendedor) : QStringLiteral("Nenhum"));
        else
            A.V(QStringLiteral("eAtendedor"),
                A.Flex(tipo == QLatin1String("Diurno") ? e.fwAtendedor : e.fwAtendedorNoturno));
        A.V(QStringLiteral("eTempoLoop"), QString::number(e.fwTempoLoop));
        A.V(QStringLiteral("eSigameExterno"), e.fsSigameExterno);
        A.V(QStringLiteral("eTempoInterface"), QString::number(e.fwTempoInterface));
        A.V(QStringLiteral("leAlerta"), e.fsAlertaSilencioso);
        A.V(QStringLiteral("meNotInicial"), horaMinutoWeb(e.fbHoraInicial, e.fbMinInicial));
        A.V(QStringLiteral("meNotFinal"), horaMinutoWeb(e.fbHoraFinal, e.fbMinFinal));
        A.Ck(QStringLiteral("ckbEfetuadas"), e.foEfetuadas);
        A.Linhas << QStringLiteral("lkForm.ckbRecebidas.checked =  %1;").arg(e.foRecebidas ? "true" : "false");
        A.Linhas << QStringLiteral("lkForm.ckbInternas.checked =  %1;").arg(e.foInternas ? "true" : "false");
        A.Ck(QStringLiteral("ckbEspeciais"), e.foEspeciais);
    });
}

// Each field is stored only when it passes its check; a failure adds a reason and the other fields
// are still stored. FalhaSeMotivos raises all reasons together once every field has been read.
void TAbasGeraisWeb::salvaGerais(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações gerais.\r\nMotivo(s):"), [&] {
        TRProgramacoes& e = A.Ed();
        const TNumeracao n = A.Num();
        QString t = A.Valor(QStringLiteral("eSenha"));
        // An empty field keeps the stored password, which matches atualizaGerais sending it empty.
        if (!t.isEmpty() && A.Confere(QStringLiteral("Senha"), t, 6, 0, false))
            e.fwSenha = quint16(t.toInt());
        t = A.Valor(QStringLiteral("eProgramador"));
        if (A.Confere(QStringLiteral("Ramal Programador"), t, 4, -1, false))
            e.fwProgramador = n.RamalFisico(t);
        t = A.Valor(QStringLiteral("cmbMusica"));
        // Any other text leaves fbMusica unchanged.
        if (t == QStringLiteral("Padrão(BIP)"))
            e.fbMusica = 0;
        else if (t == QLatin1String("Externa"))
            e.fbMusica = 1;
        t = A.Valor(QStringLiteral("eSenhaExterna"));
        // The "****" placeholder keeps the stored password. An empty field is accepted and stores
        // 0, which turns external access off.
        if (!A.SegredoMantido(t) && A.Confere(QStringLiteral("Senha Externa"), t, 6, 0, true))
            e.fwSenhaTco = quint16(t.isEmpty() ? 0 : t.toInt());

        // A timed setting within its maximum and at least its minimum.
        const auto tempo = [&](const char* campo, const QString& rotulo, int maximo, int minimo, const QString& minimoTexto,
                               auto guarda) {
            QString v = A.Valor(QString::fromLatin1(campo));
            if (!A.Confere(rotulo, v, 0, maximo, false))
                return;
            if (v.toInt() < minimo)
                A.Motivo(minimoTexto + QString::number(minimo) + QStringLiteral("!"));
            else
                guarda(v.toInt());
        };
        tempo("eTempoExterna", QStringLiteral("Tempo ligação remota"), FaixaGeral::TempoRemotaMax,
              FaixaGeral::TempoRemotaMin,
              QStringLiteral("O valor do campo Tempo de ligação remota precisa ser maior ou igual a "),
              [&](int v) { e.fwTempoLigacaoRemota = quint16(v); });
        t = A.Valor(QStringLiteral("leRamalSindico"));
        if (A.Confere(QStringLiteral("Ramal Sindico"), t, 4, -1, true))
            e.fwRamalSindico = n.RamalFisico(t);
        t = A.Valor(QStringLiteral("leEnlaces"));
        if (A.Confere(QStringLiteral("Numero de enlaces"), t, 0, 32, false))
            e.fbEnlacesExterno = quint8(t.toInt());
        tempo("leFlashExterno", QStringLiteral("Tempo de flash externo"), FaixaGeral::FlashExternoMax,
              FaixaGeral::FlashExternoMin,
              QStringLiteral("O valor do campo Tempo de flash externo precisa ser maior ou igual a "),
              [&](int v) { e.fwFlashExterno = quint16(v); });
        t = A.Valor(QStringLiteral("eAtendedor"));
        // "Nenhum" leaves both attendants untouched. "Geral" sets both to the same extension, so a
        // later refresh under Geral shows it instead of "Nenhum".
        if (t != QLatin1String("Nenhum") && A.Confere(QStringLiteral("Ramal Atendedor"), t, 4, -1, false)) {
            const QString tipo = A.Valor(QStringLiteral("cmbTipoAtendedor"));
            const quint16 r = n.RamalFisico(t);
            if (tipo == QLatin1String("Geral") || tipo == QLatin1String("Diurno"))
                e.fwAtendedor = r;
            if (tipo == QLatin1String("Geral") || tipo == QLatin1String("Noturno"))
                e.fwAtendedorNoturno = r;
        }
        tempo("eTempoLoop", QStringLiteral("Tempo de Loop"), FaixaGeral::TempoLoopMax, FaixaGeral::TempoLoopMin,
              QStringLiteral("O valor do campo Tempo de Loop precisa ser maior ou igual a "),
              [&](int v) { e.fwTempoLoop = quint16(v); });
        t = A.Valor(QStringLiteral("eSigameExterno"));
        if (A.Confere(QStringLiteral("Sigame externo"), t, 5, -1, true))
            e.fsSigameExterno = t;
        tempo("eTempoInterface", QStringLiteral("Tempo de Interface"), FaixaGeral::TempoInterfaceMax,
              FaixaGeral::TempoInterfaceMin,
              QStringLiteral("O valor do campo Tempo de Interface precisa ser maior ou igual a "),
              [&](int v) { e.fwTempoInterface = quint16(v); });
        t = A.Valor(QStringLiteral("meNotInicial"));
        if (A.Confere(QStringLiteral("Noturno Automatico"), t, 2, -1, false)) {
            // Hour from the first two characters, minute from the fourth and fifth; "22:30" gives
            // 22 and 30.
            e.fbHoraInicial = quint8(t.mid(0, 2).toInt());
            e.fbMinInicial = quint8(t.mid(3, 2).toInt());
        }
        t = A.Valor(QStringLiteral("meNotFinal"));
        if (A.Confere(QStringLiteral("Noturno Automatico"), t, 2, -1, false)) {
            e.fbHoraFinal = quint8(t.mid(0, 2).toInt());
            e.fbMinFinal = quint8(t.mid(3, 2).toInt());
        }
        t = A.Valor(QStringLiteral("leAlerta"));
        if (A.Confere(QStringLiteral("Alerta silencioso"), t, 5, -1, true))
            e.fsAlertaSilencioso = t;
        // The four call-log boxes are stored even when other fields failed.
        e.foEfetuadas = A.Marcado(QStringLiteral("ckbEfetuadas"));
        e.foInternas = A.Marcado(QStringLiteral("ckbInternas"));
        e.foRecebidas = A.Marcado(QStringLiteral("ckbRecebidas"));
        e.foEspeciais = A.Marcado(QStringLiteral("ckbEspeciais"));
        A.FalhaSeMotivos();
    });
    // The lines are cleared so the answer is only the form refilled from what was stored.
    A.Linhas.clear();
    atualizaGerais(A);
}

// Builds the sending commands for every general setting from the edit copy. The attendant command
// gets 0, 1 or 2 from the posted combo, through tipoAtendedorWeb.
void TAbasGeraisWeb::constroiGerais(TAbaProgramacoesWeb& A)
{
    TContextoComandos& C = A.C;
    EfeProgGeralPerfilCentral(C, 1);
    EfeProgGeralSenha(C, 1);
    EfeProgGeralRamalProgramador(C, 1);
    EfeProgGeralMusica(C, 1);
    EfeProgGeralSenhaExterna(C, 1);
    EfeProgGeralTempoLigacaoRemota(C, 1);
    EfeProgGeralRamalSindico(C, 1);
    EfeProgGeralEnlaces(C, 1);
    EfeProgGeralFlashExterno(C, 1);
    EfeProgGeralAtendedor(C, quint8(tipoAtendedorWeb(A.Valor(QStringLiteral("cmbTipoAtendedor")))), 1);
    EfeProgGeralTempoLoop(C, 1);
    EfeProgGeralSigameExterno(C, 1);
    EfeProgGeralTempoInterface(C, 1);
    EfeProgGeralNoturnoAutomatico(C, 1);
    EfeProgGeralAlertaSilencioso(C, 1);
    EfeProgGeralBilhetagem(C, 1);
}

// fbNumPlacaVoz drives two boxes: 1 ticks the voice chip, 2 ticks the voice board. The number of
// camera rows comes from the posted NUM_CAMERAS, capped at Pabx::CamerasUsadas.
void TAbasGeraisWeb::atualizaAcessorios(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações de acessórios.\r\nMotivo(s):"), [&] {
        const TRProgramacoes& e = A.Ed();
        A.Form();
        A.Ck(QStringLiteral("ckbPlacaVoz"), e.fbNumPlacaVoz == 2);
        A.Ck(QStringLiteral("ckbPlacaBina"), e.fbNumPlacaServicos);
        A.Ck(QStringLiteral("ckbPlacaInterface"), e.fbNumPlacaExtEnlaces);
        A.Ck(QStringLiteral("ckbPlacaInversora"), e.fbNumPlacaInversao);
        A.Ck(QStringLiteral("ckbChipVoz"), e.fbNumPlacaVoz == 1);
        const int cameras = A.Inteiro(QStringLiteral("NUM_CAMERAS"));
        // With no video boards, the video fields are blanked and the grid is emptied.
        if (e.fbNumPlacas == 0) {
            for (const char* c : {"leNumPlacas", "leNumSaidas", "leTempoAmostragem", "leTempoChaveamento"})
                A.V(QString::fromLatin1(c), QString());
            A.Funcao("limpa_grid");
            return;
        }
        A.V(QStringLiteral("leNumPlacas"), FormataNenhum(e.fbNumPlacas, false));
        A.V(QStringLiteral("leNumSaidas"), FormataNenhum(e.fbNumSaidas, false));
        A.V(QStringLiteral("leTempoAmostragem"), QString::number(e.fbTempoAmostragem));
        A.V(QStringLiteral("leTempoChaveamento"), QString::number(e.fbTempoChaveamento));
        A.Funcao("limpa_grid");
        // Capped at Pabx::Ramais, so the search stays inside the Ramais table even when
        // fwNumRamais is larger.
        const int ramais = std::min<int>(e.fwNumRamais, Pabx::Ramais);
        for (int i = 0; i < cameras && i < Pabx::CamerasUsadas; ++i) {
            const QString n = QString::number(i);
            A.V(QStringLiteral("eNumero") + n, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
            A.V(QStringLiteral("eDescricao") + n, e.fsDescricaoCamera[size_t(i)]);
            A.V(QStringLiteral("eRamal") + n, QString());
            // Only the first extension linked to camera i is shown.
            for (int r = 0; r < ramais; ++r)
                if (e.Ramais[size_t(r)].fbCamera == i) {
                    A.V(QStringLiteral("eRamal") + n, A.Flex(quint16(r)));
                    break;
                }
            A.Ck(QStringLiteral("ckbAtivar") + n, e.foCameraAtiva[size_t(i)]);
        }
    });
}

// Each accepted video board brings four cameras; 2 boards give fbNumCameras 8. When the capacity
// check refuses, the board count drops to 0 and the field is rewritten to match.
void TAbasGeraisWeb::salvaVideo(TAbaProgramacoesWeb& A)
{
    TRProgramacoes& e = A.Ed();
    QString t = A.Valor(QStringLiteral("leNumPlacas"));
    if (A.Confere(QStringLiteral("Número de Placas"), t, 0, 10, true)) {
        e.fbNumPlacas = quint8(t.toInt());
        if (MotivoCapacidade(e, TipoPlaca::Video) == 0) {
            e.fbNumCameras = quint8(4 * e.fbNumPlacas);
        } else {
            e.fbNumPlacas = 0;
            A.Motivo(QStringLiteral("Sua configuração de capacidade não Permite a configuração de vídeo!"));
            A.V(QStringLiteral("leNumPlacas"), FormataNenhum(0, false));
        }
    }
    t = A.Valor(QStringLiteral("leNumSaidas"));
    // The number of outputs may not exceed the board count, which may just have been reset to 0.
    if (!t.isEmpty() && A.Confere(QStringLiteral("Número de Saídas"), t, 0, e.fbNumPlacas, false))
        e.fbNumSaidas = quint8(t.toInt());
    // An empty field keeps the stored time; otherwise only 1 to 160 is taken.
    const auto tempo = [&](const char* campo, const QString& rotulo, quint16& guarda) {
        QString v = A.Valor(QString::fromLatin1(campo));
        if (v.isEmpty() || !A.Confere(rotulo, v, 0, 0, false))
            return;
        if (v.toInt() >= 1 && v.toInt() <= 160)
            guarda = quint16(v.toInt());
        else
            A.Motivo(QStringLiteral("Valor do campo ") + rotulo + QStringLiteral(" está incorreto."));
    };
    tempo("leTempoAmostragem", QStringLiteral("Tempo de Amostragem"), e.fbTempoAmostragem);
    tempo("leTempoChaveamento", QStringLiteral("Tempo de Chaveamento"), e.fbTempoChaveamento);
    // Sends the new camera count to the browser's NUM_CAMERAS field.
    A.V(QStringLiteral("NUM_CAMERAS"), QString::number(e.fbNumCameras));
    const TNumeracao n = A.Num();
    for (int i = 0; i < e.fbNumCameras && i < Pabx::CamerasUsadas; ++i) {
        const QString k = QString::number(i);
        const QString ramal = A.Valor(QStringLiteral("eRamal") + k);
        if (!ramal.isEmpty()) {
            const quint16 r = n.RamalFisico(ramal);
            // An unknown extension ends the loop. Cameras after it keep their stored description
            // and state.
            if (r == Pabx::Nenhum || !n.RamalValido(r)) {
                A.Motivo(QStringLiteral("Vídeo - Ramal ") + ramal + QStringLiteral(" inesistente!"));
                break;
            }
            // The link is stored on the extension, replacing any camera it pointed at before.
            e.Ramais[r].fbCamera = quint8(i);
        }
        const QString descricao = A.Valor(QStringLiteral("eDescricao") + k);
        e.fsDescricaoCamera[size_t(i)] = descricao;
        // The description goes into both the edit copy and the live programming.
        A.Vivo().fsDescricaoCamera[size_t(i)] = descricao;
        e.foCameraAtiva[size_t(i)] = A.Marcado(QStringLiteral("ckbAtivar") + k);
    }
}

// A ticked chip sets 1. A ticked board tries 2 and, if capacity refuses, goes back to the earlier
// value, so with both ticked it ends at 1. With neither ticked it is 0.
void TAbasGeraisWeb::salvaAcessorios(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações de acessórios.\r\nMotivo(s):"), [&] {
        TRProgramacoes& e = A.Ed();
        A.Form();
        if (A.Marcado(QStringLiteral("ckbChipVoz")))
            e.fbNumPlacaVoz = 1;
        if (A.Marcado(QStringLiteral("ckbPlacaVoz"))) {
            const quint8 antes = e.fbNumPlacaVoz;
            e.fbNumPlacaVoz = 2;
            if (MotivoCapacidade(e, TipoPlaca::Voz) != 0) {
                e.fbNumPlacaVoz = antes;
                A.Motivo(QStringLiteral("Sua configuração de capacidade não permite a instalação de placa de voz!"));
            }
        } else if (!A.Marcado(QStringLiteral("ckbChipVoz"))) {
            e.fbNumPlacaVoz = 0;
        }
        // A ticked box stores 1, an unticked one 0.
        e.fbNumPlacaServicos = A.Marcado(QStringLiteral("ckbPlacaBina"));
        e.fbNumPlacaExtEnlaces = A.Marcado(QStringLiteral("ckbPlacaInterface"));
        e.fbNumPlacaInversao = A.Marcado(QStringLiteral("ckbPlacaInversora"));
        if (e.fbNumPlacaInversao && MotivoCapacidade(e, TipoPlaca::Inversao) != 0) {
            e.fbNumPlacaInversao = 0;
            A.Motivo(QStringLiteral("Sua configuração de capacidade não permite a instalação de placa inversora!"));
        }
        // Video is saved only when a board count was posted.
        if (!A.Valor(QStringLiteral("leNumPlacas")).isEmpty())
            salvaVideo(A);
        A.FalhaSeMotivos();
    });
    // The lines are not cleared here, so what SALVAR wrote stays ahead of the refill.
    atualizaAcessorios(A);
}

void TAbasGeraisWeb::constroiAcessorios(TAbaProgramacoesWeb& A)
{
    TContextoComandos& C = A.C;
    EfeProgPlacaVoz(C, 1);
    EfeProgPlacaExtensoraEnlaces(C, 1);
    EfeProgPlacaInversao(C, 1);
    EfeProgVideoNumeroPlacas(C, 1);
    EfeProgVideoNumeroSaidas(C, 1);
    EfeProgVideoTempoAmostragem(C, 1);
    EfeProgVideoTempoChaveamento(C, 1);
    // One pair of camera commands per camera, with the same CamerasUsadas bound that salvaVideo
    // uses.
    for (int i = 0; i < A.Ed().fbNumCameras && i < Pabx::CamerasUsadas; ++i) {
        EfeProgVideoCamerasAtivadas(C, quint8(i), 1);
        EfeProgVideoRamaisCameras(C, quint8(i), 1);
    }
}
