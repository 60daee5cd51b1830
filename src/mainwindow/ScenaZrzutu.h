#pragma once
// Steps played on the running program for the screenshot script: each step
// "name[=argument]@seconds" runs that many seconds after the window is shown.
//   F1            the F1 key (petrol/gas switch)
//   rozlacz       Connect/Disconnect while connected
//   menu[=NAME]   opens the Connection menu, or the menu of that component name
//   okna=FOLDER   opens the message-history and transmission-quality windows
//                 and saves a picture of each into the folder
//   zapisz=FILE   saves the controller's settings into a settings file
//   klik=NAME     clicks a button; "WINDOW/NAME" a button of a secondary window
//   zaznacz=NAME  ticks a check box, named as for klik
//   tak           answers the open question with Yes
//   okno=NAME     shows a secondary window by its component name, as its opener
//                 would (also the windows the program offers no opener for)
//   nastawa=ID    highlights the first control of a setting, with its hint
//   ustaw=ID:V    sets a setting to a value
//   wtryskiwacz=N switches gas injector N off or on, as a click on the picture
//   trwale=N      switches gas injector N off for good, or back on
//   plik=MODE     shows the settings-file window in mode 0 (readout) or 1 (upload)
//   wgraj=FILE    uploads every part of a settings file into the controller
//   odczytaj=FILE shows a settings file's settings while connected (readout mode)
//   pokaz=NAME    clicks the button, triggers the menu item, shows the page (as
//                 its side button would) or the window of that component name (a
//                 path "parent/child" for names that repeat)
//   nagranie=FILE saves the main oscilloscope's recording into a recording file
//   klawisz=NAME:KEY           a key ("F3", "Up") on the named widget (the
//                              main window when NAME is empty)
//   mysz=NAME:X:Y              the mouse moves over it, X and Y in percent of its size
//   wcisnij=NAME:X:Y[:prawy]   a mouse button goes down there (left unless "prawy")
//   pusc=NAME:X:Y[:prawy]      and up
//   wykres=VIEW   the map page with the map chart in that view, reached with
//                 its sub-tab and the chart's own buttons (ScenaZrzutu.cpp)
//   przelacz=N    chooses language N from its menu (the menu stays closed)
//   pytanie       asks a Yes/No/Cancel question in a real message box
//   plikdialog    opens the settings-file open dialog
//   rozmiar=W:H   gives the window that size
//   maksymalizuj  maximises the window
#include <QString>

class TFrmGui;

void UruchomSceneZrzutu(TFrmGui& okno, const QString& scena);
void PokazKomponent(TFrmGui& okno, const QString& nazwa);
