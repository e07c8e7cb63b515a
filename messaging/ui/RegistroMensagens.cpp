/*
 * Fills the messaging service's entries with lambdas that forward to the single window. It also
 * adds the Ferramentas command and the options page. Each forwarding entry checks frmKiv first, so
 * calls made before the window exists, or after it is deleted, do nothing.
 */
#include "messaging/ui/RegistroMensagens.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/PaginaKiv.h"

#include <QCoreApplication>

void RegistraJanelasMensagens()
{
    TServicosMensagens& m = Servicos().Mensagens;
    m.CriaJanela = [] {
        // At most one window, and only when ModeloKiv() yields a model.
        if (frmKiv || !ModeloKiv())
            return;
        new TfrmKiv;
        // It outlives every window but not the event loop.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete frmKiv.data(); });
    };
    m.AtualizaClientes = [] {
        if (frmKiv)
            frmKiv->AtualizaClientes();
    };
    m.AtualizaCanais = [] {
        if (frmKiv)
            frmKiv->AtualizaCanais();
    };
    m.MostraMensagensCanal = [] {
        if (frmKiv)
            frmKiv->MostraMensagensCanal();
    };
    m.MostraMensagem = [](const TMensagem& msg) {
        if (frmKiv)
            frmKiv->MostraMensagem(msg);
    };
    m.TrazJanela = [] {
        if (frmKiv)
            frmKiv->TrazJanela();
    };
    // The terminal's messages button and the main window's open it too.
    Servicos().Terminal.MostraKiv = [] {
        if (!frmKiv)
            return;
        // A hidden window is shown, then brought forward and given focus.
        frmKiv->show();
        frmKiv->raise();
        frmKiv->activateWindow();
    };
    RegistroPrincipal().Item(MenuPrincipal::Ferramentas, 30, QStringLiteral("menuKiv"),
                             QStringLiteral("&Kiv(Mensagens)"), [] { Servicos().Terminal.MostraKiv(); });
    RegistraPaginaKiv();
}
