#pragma once

namespace zozir {

// Qt's own texts in Turkish (the text boxes' context menu, standard buttons, file and print
// dialogs) and Turkish as the default locale (month and day names of the date pickers, numbers),
// whatever language the machine speaks. Called once, right after the application object is made
// and before any window exists (a widget takes the default locale when it is created). A missing
// translation file is told on stderr; the program runs on with Qt's English.
void installTurkishQt();

} // namespace zozir
