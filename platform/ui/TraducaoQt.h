#pragma once

// Qt's own texts (the buttons of its boxes, the file dialog) in Brazilian
// Portuguese from the translations installed with Qt, and dates and numbers
// written as in Brazil. Call once, after the application object exists;
// answers whether Qt's translations were found.
bool InstalaTraducaoQt();
