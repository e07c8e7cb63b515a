#pragma once
#include "web/DespachoWeb.h"

#include <QList>
#include <QString>

// A screen of the web server: its TELA value, the rights each of its actions
// needs and its handler. The dispatch refuses a screen that names no rights.
struct TTelaWeb {
    QString Nome;
    TDespachoWeb::Direitos Direitos;
    TDespachoWeb::Tela Tratador;
};

// Every screen the server serves, each with its rights next to its handler.
QList<TTelaWeb> TelasServidorWeb();
