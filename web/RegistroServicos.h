#pragma once

class TServidorWeb;
struct TRConfWebServer;
struct TConfiguracaoWeb;
class QString;

// Fills the program core's web entry (core/app/ServicosWeb.h): starting the
// web server from the "\WebServer" settings.
void RegistraServicosWeb();

// The program's one web server (created on first use, owned by the application).
TServidorWeb& ServidorWebPrincipal();

// The server's settings from the stored ones; the pages come from the folder
// "web" beside the program.
TConfiguracaoWeb ConfiguracaoWeb(const TRConfWebServer& Conf, const QString& PastaPaginas);
