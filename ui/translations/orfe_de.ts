<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>&lt;h4&gt;Purpose&lt;/h4&gt;</source>
        <translation>&lt;h4&gt;Zweck&lt;/h4&gt;</translation>
    </message>
    <message>
        <source>&lt;i&gt;ORFE&lt;/i&gt; is a graphical utility for tuning your musical instruments, with error and volume history and advanced features. </source>
        <translation>&lt;i&gt;ORFE&lt;/i&gt; ist ein grafisches Stimmgerät für Ihre Musikinstrumente, mit dem Verlauf der Abweichung und der Lautstärke und weiteren Funktionen. </translation>
    </message>
    <message>
        <source>&lt;p&gt;Missing a feature, or found something that does not work as it should? Tell us on the &lt;a href=&quot;%1&quot;&gt;issue tracker&lt;/a&gt;; a short description of what you played, with which capture system, helps a lot.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Fehlt Ihnen eine Funktion, oder funktioniert etwas nicht, wie es sollte? Sagen Sie es uns im &lt;a href=&quot;%1&quot;&gt;Fehlertracker&lt;/a&gt;; eine kurze Beschreibung dessen, was Sie gespielt haben und mit welchem Aufnahmesystem, hilft sehr.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Legal&lt;/h4&gt;</source>
        <translation>&lt;h4&gt;Rechtliches&lt;/h4&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;ORFE is free software, licensed under the GNU General Public License, version 3 or any later version: you may share it, change it and pass on your changes under that licence.&lt;/p&gt;</source>
        <translation>&lt;p&gt;ORFE ist freie Software unter der GNU General Public License, Version 3 oder jeder späteren Version: Sie dürfen sie weitergeben, verändern und Ihre Änderungen unter dieser Lizenz weitergeben.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Disclaimer&lt;/h4&gt;</source>
        <translation>&lt;h4&gt;Haftungsausschluss&lt;/h4&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;ORFE comes with no warranty of any kind, not even that it suits a particular use. Check important tunings by ear or with a second reference; the licence has the details.&lt;/p&gt;</source>
        <translation>&lt;p&gt;ORFE wird ohne jede Gewährleistung geliefert, nicht einmal für die Eignung zu einem bestimmten Zweck. Prüfen Sie wichtige Stimmungen mit dem Gehör oder mit einer zweiten Referenz; Einzelheiten stehen in der Lizenz.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About ORFE…</source>
        <translation>Über ORFE…</translation>
    </message>
    <message>
        <source>ORFE</source>
        <translation>ORFE</translation>
    </message>
    <message>
        <source>&lt;version&gt;</source>
        <translation>&lt;version&gt;</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Credits&lt;/h4&gt;&lt;p&gt;Sound analysis, capture, views and interface written for the Orfeon project.&lt;/p&gt;&lt;p&gt;Built on the Qt toolkit (The Qt Company and contributors), the FFTW library (Matteo Frigo and Steven G. Johnson) for the Fourier transforms, and the JACK Audio Connection Kit for low-latency capture.&lt;/p&gt;&lt;p&gt;Historical temperaments after the tables of Andreas Werckmeister and Johann Philipp Kirnberger; microtonal scales in the Scala file format of Manuel Op de Coul.&lt;/p&gt;&lt;p&gt;Translations: French by the Orfeon contributors.&lt;/p&gt;</source>
        <translation>&lt;h4&gt;Danksagung&lt;/h4&gt;&lt;p&gt;Klanganalyse, Aufnahme, Ansichten und Oberfläche wurden für das Projekt Orfeon geschrieben.&lt;/p&gt;&lt;p&gt;Aufgebaut auf dem Qt-Toolkit (The Qt Company und Mitwirkende), der Bibliothek FFTW (Matteo Frigo und Steven G. Johnson) für die Fourier-Transformationen und dem JACK Audio Connection Kit für die Aufnahme mit geringer Latenz.&lt;/p&gt;&lt;p&gt;Historische Stimmungen nach den Tabellen von Andreas Werckmeister und Johann Philipp Kirnberger; mikrotonale Tonleitern im Scala-Dateiformat von Manuel Op de Coul.&lt;/p&gt;&lt;p&gt;Übersetzungen: Französisch, Deutsch und Spanisch von den Mitwirkenden von Orfeon.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Danksagung</translation>
    </message>
</context>
<context>
    <name>ConfigForm</name>
    <message>
        <source>in the key of</source>
        <translation>in der Tonart</translation>
    </message>
    <message>
        <source>The key the temperament is taken in: its intervals from C become those from this note. A4 keeps the tuning frequency in every key.</source>
        <translation>Die Tonart, in der die Stimmung genommen wird: ihre Intervalle von C aus werden die von diesem Ton aus. A4 behält in jeder Tonart die Stimmfrequenz.</translation>
    </message>
    <message>
        <source>Tuning frequency</source>
        <translation>Stimmfrequenz</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>The frequency of A4, to the hundredth of a hertz. Cancel keeps the one in force.</source>
        <translation>Die Frequenz von A4, auf ein Hundertstel Hertz genau. Abbrechen behält die geltende.</translation>
    </message>
    <message>
        <source>Set A from note</source>
        <translation>A aus gespieltem Ton</translation>
    </message>
    <message>
        <source>Play one note and hold it for about three seconds: the tuning frequency is set so that this note is in tune in the chosen temperament. Click again to stop.</source>
        <translation>Spielen Sie einen Ton und halten Sie ihn etwa drei Sekunden: die Stimmfrequenz wird so gesetzt, dass dieser Ton in der gewählten Stimmung sauber ist. Erneut klicken zum Abbrechen.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Set the threshold from the noise floor: 10 dB above the quietest level without a note of the last 3 seconds, between -60 and -40 dB.</source>
        <translation>Die Schwelle nach dem Grundrauschen setzen: 10 dB über dem leisesten Pegel ohne Ton der letzten 3 Sekunden, zwischen -60 und -40 dB.</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Start in full-screen</source>
        <translation>Im Vollbild starten</translation>
    </message>
    <message>
        <source>Raise the window to the whole screen when the program is started
(You can also use the shortcut &apos;f&apos;).</source>
        <translation>Vergrößert das Fenster beim Programmstart auf den ganzen Bildschirm
(auch mit dem Tastenkürzel „f“).</translation>
    </message>
    <message>
        <source>Auto-save configuration and layout on exit</source>
        <translation>Einstellungen und Anordnung beim Beenden speichern</translation>
    </message>
    <message>
        <source>Tuning scale</source>
        <translation>Stimmung</translation>
    </message>
    <message>
        <source>The used tuning scale to determine note frequency values. Useful for tuning historic intruments.</source>
        <translation>Die Stimmung, nach der die Frequenzen der Töne bestimmt werden. Nützlich zum Stimmen historischer Instrumente.</translation>
    </message>
    <message>
        <source>Chromatic</source>
        <translation>Chromatisch (gleichstufig)</translation>
    </message>
    <message>
        <source>Werckmeister III</source>
        <translation>Werckmeister III</translation>
    </message>
    <message>
        <source>Kirnberger III</source>
        <translation>Kirnberger III</translation>
    </message>
    <message>
        <source>Diatonic</source>
        <translation>Diatonisch</translation>
    </message>
    <message>
        <source>Meantone (1/4)</source>
        <translation>Mitteltönig (1/4)</translation>
    </message>
    <message>
        <source>Transposition</source>
        <translation>Transposition</translation>
    </message>
    <message>
        <source>Note names</source>
        <translation>Notennamen</translation>
    </message>
    <message>
        <source>Use localized note names. e.g.:
anglo-saxon: C D E F G A B
latin: Do Re Mi Fa Sol La Si</source>
        <translation>Notennamen nach örtlichem Brauch, zum Beispiel:
angelsächsisch: C D E F G A B
lateinisch: Do Re Mi Fa Sol La Si
deutsch: C D E F G A H</translation>
    </message>
    <message>
        <source>Anglo-Saxon</source>
        <translation>Angelsächsisch</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Lateinisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Hindustani</source>
        <translation>Hindustanisch</translation>
    </message>
    <message>
        <source>Byzantine</source>
        <translation>Byzantinisch</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;To get more options, right-click every view to show up their properties!&lt;/b&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Weitere Optionen: Klicken Sie mit der rechten Maustaste auf eine Ansicht, um ihre Einstellungen zu öffnen!&lt;/b&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>The capture system</source>
        <translation>Das Aufnahmesystem</translation>
    </message>
    <message>
        <source>The capture system (e.g. JACK, ALSA, OSS, PortAudio)</source>
        <translation>Das Aufnahmesystem (z. B. JACK, ALSA, OSS, PortAudio)</translation>
    </message>
    <message>
        <source>Selected the capture system (e.g. JACK, ALSA, OSS, PortAudio)</source>
        <translation>Das gewählte Aufnahmesystem (z. B. JACK, ALSA, OSS, PortAudio)</translation>
    </message>
    <message>
        <source>Auto detect a working capture system at ORFE startup.</source>
        <translation>Sucht beim Start von ORFE ein funktionierendes Aufnahmesystem.</translation>
    </message>
    <message>
        <source>Auto-detect an available capture system at startup</source>
        <translation>Beim Start ein verfügbares Aufnahmesystem erkennen</translation>
    </message>
    <message>
        <source>Auto detect now</source>
        <translation>Jetzt erkennen</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>Client name</source>
        <translation>Client-Name</translation>
    </message>
    <message>
        <source>The name of this ORFE instance in the JACK connections.</source>
        <translation>Der Name dieser ORFE-Instanz in den JACK-Verbindungen.</translation>
    </message>
    <message>
        <source>orfe</source>
        <translation>orfe</translation>
    </message>
    <message>
        <source>automatically connect to…</source>
        <translation>automatisch verbinden mit…</translation>
    </message>
    <message>
        <source>Automatically connect ORFE to the following source at startup (e.g. alsa_pcm:capture_1)</source>
        <translation>Verbindet ORFE beim Start mit der folgenden Quelle (z. B. alsa_pcm:capture_1)</translation>
    </message>
    <message>
        <source>JACK sampling rate</source>
        <translation>JACK-Abtastrate</translation>
    </message>
    <message>
        <source>Sampling rate of the JACK server</source>
        <translation>Abtastrate des JACK-Servers</translation>
    </message>
    <message>
        <source>Sampling rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>The chosen sampling rate.
Do not use a too big sampling rate. 22050Hz should be enough in most cases.</source>
        <translation>Die gewählte Abtastrate.
Wählen Sie keine zu hohe Abtastrate: 22050 Hz genügen in den meisten Fällen.</translation>
    </message>
    <message>
        <source>set to max</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Set the sampling rate to the maximum possible value.</source>
        <translation>Setzt die Abtastrate auf den höchstmöglichen Wert.</translation>
    </message>
    <message>
        <source>Do not use a too big sampling rate. 22050Hz should be largely enough in most cases.</source>
        <translation>Wählen Sie keine zu hohe Abtastrate: 22050 Hz reichen in den meisten Fällen völlig aus.</translation>
    </message>
    <message>
        <source>Mix channels if there are multiple (if unchecked, the first channel will be used)</source>
        <translation>Kanäle mischen, wenn es mehrere gibt (sonst wird nur der erste Kanal verwendet)</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>ALSA</source>
        <translation>ALSA</translation>
    </message>
    <message>
        <source>The name of the ALSA device to use.</source>
        <translation>Der Name des zu verwendenden ALSA-Geräts.</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>OSS</source>
        <translation>OSS</translation>
    </message>
    <message>
        <source>The name of the OSS device to connect to</source>
        <translation>Der Name des OSS-Geräts, mit dem verbunden wird</translation>
    </message>
    <message>
        <source>/dev/dsp</source>
        <translation>/dev/dsp</translation>
    </message>
    <message>
        <source>The name of the PortAudio device to connect to</source>
        <translation>Der Name des PortAudio-Geräts, mit dem verbunden wird</translation>
    </message>
    <message>
        <source>PortAudio</source>
        <translation>PortAudio</translation>
    </message>
    <message>
        <source>Qt</source>
        <translation>Qt</translation>
    </message>
    <message>
        <source>Capture System</source>
        <translation>Aufnahmesystem</translation>
    </message>
    <message>
        <source>Refresh time</source>
        <translation>Aktualisierungsintervall</translation>
    </message>
    <message>
        <source>Time between each sound analysis.
Can be increased to get less CPU usage (but less temporal precision).</source>
        <translation>Zeit zwischen zwei Klanganalysen.
Ein größerer Wert senkt die Prozessorlast (aber auch die zeitliche Genauigkeit).</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Notes range</source>
        <translation>Tonumfang</translation>
    </message>
    <message>
        <source>Notes range filtering</source>
        <translation>Filterung des Tonumfangs</translation>
    </message>
    <message>
        <source>Filter the sound below the lowest semitone and above the highest semitone to avoid artefacts and noises in all the following steps of the sound analysis.</source>
        <translation>Filtert den Klang unterhalb des tiefsten und oberhalb des höchsten Halbtons, um Artefakte und Störgeräusche in allen folgenden Schritten der Klanganalyse zu vermeiden.</translation>
    </message>
    <message>
        <source>Rectangular filter: bad precision, but very fast</source>
        <translation>Rechteckfilter: ungenau, aber sehr schnell</translation>
    </message>
    <message>
        <source>FIR filter: good precision, but more costly in CPU usage</source>
        <translation>FIR-Filter: genau, aber mit mehr Prozessorlast</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algorithmus</translation>
    </message>
    <message>
        <source>Algorithm settings</source>
        <translation>Einstellungen des Algorithmus</translation>
    </message>
    <message>
        <source>Volume threshold</source>
        <translation>Lautstärkeschwelle</translation>
    </message>
    <message>
        <source>Ignore all sounds with volume below this threshold [dB]
(Shown as a red line in various views)</source>
        <translation>Alle Klänge unterhalb dieser Lautstärke ignorieren [dB]
(als rote Linie in mehreren Ansichten gezeigt)</translation>
    </message>
    <message>
        <source> dB</source>
        <translation> dB</translation>
    </message>
    <message>
        <source>Window size factor</source>
        <translation>Fenstergrößenfaktor</translation>
    </message>
    <message>
        <source>Factor defining the window size (from the lowest possible period defined by the notes range).
The bigger this factor, the more stable the analysis. However, by increasing this factor, ORFE will need more CPU and will react slower to sound changes.</source>
        <translation>Faktor, der die Fenstergröße festlegt (ausgehend von der längsten möglichen Periode, die der Tonumfang vorgibt).
Je größer dieser Faktor, desto stabiler die Analyse. Mit einem größeren Faktor braucht ORFE jedoch mehr Prozessorzeit und reagiert langsamer auf Änderungen des Klangs.</translation>
    </message>
    <message>
        <source>Use sub-harmonic audibility threshold</source>
        <translation>Hörbarkeitsschwelle für Subharmonische verwenden</translation>
    </message>
    <message>
        <source>Ignore weak sub-harmonics.
This threshold is defined between two neighbors frequency components.
Prevents underestimation errors.</source>
        <translation>Schwache Subharmonische ignorieren.
Diese Schwelle gilt zwischen zwei benachbarten Frequenzkomponenten.
Verhindert Fehler durch Unterschätzung.</translation>
    </message>
    <message>
        <source>Frequency refinement</source>
        <translation>Frequenzverfeinerung</translation>
    </message>
    <message>
        <source>Frequency refinement settings</source>
        <translation>Einstellungen der Frequenzverfeinerung</translation>
    </message>
    <message>
        <source>Maximum number of periods</source>
        <translation>Höchstzahl der Perioden</translation>
    </message>
    <message>
        <source>Use a refinement method in time domain: compute the mean of various period lengths (the option allows to chose the number of periods to use).</source>
        <translation>Eine Verfeinerung im Zeitbereich verwenden: der Mittelwert mehrerer Periodenlängen (die Option legt die Zahl der verwendeten Perioden fest).</translation>
    </message>
    <message>
        <source>Maximum number of harmonics</source>
        <translation>Höchstzahl der Harmonischen</translation>
    </message>
    <message>
        <source>Use a refinement method in frequency domain: compute the mean of the quasi-harmonic related spectral peaks (the option allows to chose the number of harmonics to use).</source>
        <translation>Eine Verfeinerung im Frequenzbereich verwenden: der Mittelwert der annähernd harmonisch zueinander liegenden Spektralspitzen (die Option legt die Zahl der verwendeten Harmonischen fest).</translation>
    </message>
    <message>
        <source>Frequency domain fundamental refinement:
mean of the fundamental relative frequencies of the harmonics.
Choose the number of harmonics to use.</source>
        <translation>Verfeinerung des Grundtons im Frequenzbereich:
Mittelwert der auf den Grundton umgerechneten Frequenzen der Harmonischen.
Wählen Sie die Zahl der verwendeten Harmonischen.</translation>
    </message>
    <message>
        <source>Quantizer</source>
        <translation>Quantisierer</translation>
    </message>
    <message>
        <source>Quantizer settings</source>
        <translation>Einstellungen des Quantisierers</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latenz</translation>
    </message>
    <message>
        <source>Quantize the analysis results: ignore frequency jumps, fill gaps, ignore short notes.
The smaller the value, the faster the tuner. However, by decreasing the value, the computed frequency will be more unstable.</source>
        <translation>Quantisiert die Ergebnisse der Analyse: ignoriert Frequenzsprünge, füllt Lücken, ignoriert kurze Töne.
Je kleiner der Wert, desto schneller das Stimmgerät; mit kleinerem Wert wird die berechnete Frequenz aber unruhiger.</translation>
    </message>
    <message>
        <source>Sound Analysis</source>
        <translation>Klanganalyse</translation>
    </message>
    <message>
        <source>Restore &amp;factory settings</source>
        <translation>&amp;Werkseinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Restore settings as if you just installed ORFE (requires to restart ORFE).</source>
        <translation>Stellt die Einstellungen einer frischen Installation von ORFE wieder her (ORFE muss danach neu gestartet werden).</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Use these settings and quit the configuration panel (it is required to click on the &quot;Save settings&quot; button to permanently keep these settings for each ORFE start)</source>
        <translation>Übernimmt diese Einstellungen und schließt das Einstellungsfenster (um sie bei jedem Start von ORFE zu behalten, klicken Sie danach auf „Einstellungen speichern“)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Discard any changes and quit the configuration panel</source>
        <translation>Verwirft alle Änderungen und schließt das Einstellungsfenster</translation>
    </message>
    <message>
        <source>Detector</source>
        <translation>Detektor</translation>
    </message>
    <message>
        <source>Combed spectrum</source>
        <translation>Kammspektrum</translation>
    </message>
    <message>
        <source>Partials</source>
        <translation>Teiltöne</translation>
    </message>
    <message>
        <source>Combed spectrum: the classic detector, the lightest on the processor.
Partials: finds the period by autocorrelation, then measures and fits the partials: fewer octave errors on wind and brass,
a steady reading to a fraction of a cent, and the first partial of stretched (piano) tones. It refines its own estimate: the refinement below is not used.</source>
        <translation>Kammspektrum: der klassische Detektor, am sparsamsten für den Prozessor.
Teiltöne: findet die Periode per Autokorrelation, misst dann die Teiltöne und passt sie an: weniger Oktavfehler bei Holz- und Blechbläsern,
eine ruhige Anzeige auf Bruchteile eines Cents genau und der erste Teilton gespreizter Töne (Klavier). Er verfeinert seine Schätzung selbst: die Verfeinerung unten wird nicht verwendet.</translation>
    </message>
    <message>
        <source>PulseAudio</source>
        <translation>PulseAudio</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>The sound server&apos;s source to record from; &quot;default&quot; follows the input chosen on the desktop.</source>
        <translation>Die Quelle des Soundservers, von der aufgenommen wird; „default“ folgt dem auf dem Desktop gewählten Eingang.</translation>
    </message>
    <message>
        <source>Sampling rate of the sound server</source>
        <translation>Abtastrate des Soundservers</translation>
    </message>
    <message>
        <source>Play the reference tone on the system&apos;s speakers</source>
        <translation>Den Referenzton über die Lautsprecher des Systems spielen</translation>
    </message>
    <message>
        <source>Connects orfe:reference to the first two playback ports when the capture starts; otherwise connect it by hand.</source>
        <translation>Verbindet orfe:reference beim Start der Aufnahme mit den ersten beiden Wiedergabeports; sonst verbinden Sie ihn von Hand.</translation>
    </message>
</context>
<context>
    <name>CustomInstrumentTunerForm</name>
    <message>
        <source>the instrument &quot;%1&quot; is not found: the tuner is chromatic</source>
        <translation>das Instrument „%1“ wurde nicht gefunden: das Stimmgerät ist chromatisch</translation>
    </message>
    <message>
        <source>Listening: %1 %</source>
        <translation>Hört zu: %1 %</translation>
    </message>
    <message>
        <source>below the note range</source>
        <translation>unter dem Tonumfang</translation>
    </message>
    <message>
        <source>several notes</source>
        <translation>mehrere Töne</translation>
    </message>
    <message>
        <source>%1 = %2 Hz</source>
        <translation>%1 = %2 Hz</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Werkseinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>This operation is NOT reversible.
Are you sure you want to lose all your current settings ?</source>
        <translation>Dieser Vorgang kann NICHT rückgängig gemacht werden.
Wollen Sie wirklich alle aktuellen Einstellungen verlieren?</translation>
    </message>
    <message>
        <source>You can now restart ORFE to get back factory settings</source>
        <translation>Starten Sie ORFE jetzt neu, um die Werkseinstellungen zu erhalten</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Please compile me with a capture system ...</source>
        <translation>Bitte kompilieren Sie mich mit einem Aufnahmesystem …</translation>
    </message>
    <message>
        <source>Transposition in number of semitones relative to %1.
Useful to convert note names to a corresponding transposing instrument (e.g. %2 for saxophone, %3 for trumpet).</source>
        <translation>Transposition in Halbtönen gegenüber %1.
Nützlich, um die Notennamen eines transponierenden Instruments zu lesen (z. B. %2 für Saxophon, %3 für Trompete).</translation>
    </message>
    <message>
        <source>The base tuning frequency (the %1 frequency)</source>
        <translation>Die Frequenz des Kammertons (die Frequenz von %1)</translation>
    </message>
    <message>
        <source>Allows adding an offset to the reference %1</source>
        <translation>Verschiebt den Bezugston %1</translation>
    </message>
    <message>
        <source>Range of possible notes from the lowest to the highest around the %1 reference note.
Smaller the range, smaller the CPU usage.</source>
        <translation>Umfang der möglichen Töne, vom tiefsten bis zum höchsten, um den Bezugston %1.
Je kleiner der Umfang, desto geringer die Prozessorlast.</translation>
    </message>
    <message>
        <source>Lowest semitone from the %1 reference note.
It can useful to put it higher than -35 to avoid disturbance from the sector alimentation (~50hz).</source>
        <translation>Tiefster Halbton, vom Bezugston %1 aus gezählt.
Es kann nützlich sein, ihn über -35 zu legen, um Störungen durch das Stromnetz (~50 Hz) zu vermeiden.</translation>
    </message>
    <message>
        <source>Highest semitone from the %1 reference note.</source>
        <translation>Höchster Halbton, vom Bezugston %1 aus gezählt.</translation>
    </message>
    <message>
        <source>the settings could not be saved: %1 or its folder cannot be written</source>
        <translation>die Einstellungen konnten nicht gespeichert werden: %1 oder sein Ordner ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>WARNING: some lines of the settings file cannot be read; it is not written at exit: Ctrl+S saves the current settings over it</source>
        <translation>WARNUNG: Einige Zeilen der Einstellungsdatei sind unlesbar; sie wird beim Beenden nicht geschrieben: Strg+S speichert die aktuellen Einstellungen darüber</translation>
    </message>
    <message>
        <source>no server yet</source>
        <translation>noch kein Server</translation>
    </message>
    <message>
        <source>the settings file %1 could not be read and no copy of it could be made; it is not replaced</source>
        <translation>die Einstellungsdatei %1 konnte nicht gelesen werden, und es ließ sich keine Kopie davon anlegen; sie wird nicht ersetzt</translation>
    </message>
    <message>
        <source>the settings file that could not be read is kept as %1</source>
        <translation>die nicht lesbare Einstellungsdatei bleibt als %1 erhalten</translation>
    </message>
    <message>
        <source>WARNING: the note range is empty, its lowest note is above its highest: change &quot;%1&quot; in the configuration dialog</source>
        <translation>WARNUNG: der Notenbereich ist leer, seine tiefste Note liegt über der höchsten: ändern Sie „%1“ im Konfigurationsdialog</translation>
    </message>
    <message>
        <source>WARNING: the analysis runs every %1 ms, more often than sound arrives, so most cycles find none: set &quot;%2&quot; to 20 ms or more in the configuration dialog</source>
        <translation>WARNUNG: die Analyse läuft alle %1 ms, öfter als Klang ankommt, und die meisten Durchläufe finden keinen: stellen Sie „%2“ im Konfigurationsdialog auf 20 ms oder mehr</translation>
    </message>
    <message>
        <source>%1 measured: B = %2</source>
        <translation>%1 gemessen: B = %2</translation>
    </message>
    <message>
        <source>%1 not measured: too few partials stand clear of the noise</source>
        <translation>%1 nicht gemessen: zu wenige Teiltöne heben sich vom Rauschen ab</translation>
    </message>
</context>
<context>
    <name>DialView</name>
    <message>
        <source>Dial</source>
        <translation>Zeigeranzeige</translation>
    </message>
    <message>
        <source>Show tolerance</source>
        <translation>Toleranz zeigen</translation>
    </message>
    <message>
        <source>Show trace</source>
        <translation>Spur zeigen</translation>
    </message>
    <message>
        <source>Use cents</source>
        <translation>Cent verwenden</translation>
    </message>
    <message>
        <source>Scale range</source>
        <translation>Skalenbereich</translation>
    </message>
    <message>
        <source>Scale range (in cents)</source>
        <translation>Skalenbereich (in Cent)</translation>
    </message>
    <message>
        <source>cents</source>
        <translation>Cent</translation>
    </message>
    <message>
        <source>1/x</source>
        <translation>1/x</translation>
    </message>
</context>
<context>
    <name>GLErrorHistory</name>
    <message>
        <source>Error history</source>
        <translation>Abweichungsverlauf</translation>
    </message>
    <message>
        <source>Use cents</source>
        <translation>Cent verwenden</translation>
    </message>
    <message>
        <source>Scale range</source>
        <translation>Skalenbereich</translation>
    </message>
    <message>
        <source>Scale range (in cents)</source>
        <translation>Skalenbereich (in Cent)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Abweichung</translation>
    </message>
</context>
<context>
    <name>GLFT</name>
    <message>
        <source>Fourier Transform</source>
        <translation>Fourier-Transformation</translation>
    </message>
    <message>
        <source>dB scale</source>
        <translation>dB-Skala</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>window length</source>
        <translation>Fensterlänge</translation>
    </message>
    <message>
        <source>- Press left mouse button to move the view</source>
        <translation>- Linke Maustaste: Ansicht verschieben</translation>
    </message>
    <message>
        <source>- Press SHIFT key and left mouse button to zoom in and out</source>
        <translation>- Umschalttaste und linke Maustaste: vergrößern und verkleinern</translation>
    </message>
    <message>
        <source>- Double-click to reset the view</source>
        <translation>- Doppelklick: Ansicht zurücksetzen</translation>
    </message>
    <message>
        <source>Frequency %1 [Hz]</source>
        <translation>Frequenz %1 [Hz]</translation>
    </message>
</context>
<context>
    <name>GLFreqStruct</name>
    <message>
        <source>Harmonics</source>
        <translation>Harmonische</translation>
    </message>
    <message>
        <source>Number of harmonics</source>
        <translation>Zahl der Harmonischen</translation>
    </message>
    <message>
        <source>Harmonics&apos; amplitude</source>
        <translation>Amplitude der Harmonischen</translation>
    </message>
</context>
<context>
    <name>GLGraph</name>
    <message>
        <source>Captured Sound</source>
        <translation>Aufgenommener Klang</translation>
    </message>
    <message>
        <source>Show Wave Form</source>
        <translation>Wellenform zeigen</translation>
    </message>
    <message>
        <source>Auto scale</source>
        <translation>Automatische Skalierung</translation>
    </message>
    <message>
        <source>Scale factor</source>
        <translation>Skalierungsfaktor</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Max height</source>
        <translation>Max. Höhe</translation>
    </message>
</context>
<context>
    <name>GLHistory</name>
    <message>
        <source>Keep previous notes</source>
        <translation>Vorige Töne behalten</translation>
    </message>
</context>
<context>
    <name>GLSample</name>
    <message>
        <source>Waveform</source>
        <translation>Wellenform</translation>
    </message>
    <message>
        <source>Show fading</source>
        <translation>Verblassen zeigen</translation>
    </message>
    <message>
        <source>Number of fading</source>
        <translation>Zahl der verblassenden Perioden</translation>
    </message>
    <message>
        <source>Waveform&apos;s period</source>
        <translation>Periode der Wellenform</translation>
    </message>
</context>
<context>
    <name>GLStatistics</name>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Reset statistics</source>
        <translation>Statistik zurücksetzen</translation>
    </message>
    <message>
        <source>Keep notes when hidden</source>
        <translation>Töne behalten, wenn ausgeblendet</translation>
    </message>
    <message>
        <source>Keep n values</source>
        <translation>n Werte behalten</translation>
    </message>
    <message>
        <source>Keep this number of values in the computation of the statistics</source>
        <translation>So viele Werte in die Berechnung der Statistik einbeziehen</translation>
    </message>
    <message>
        <source>Show standard deviation</source>
        <translation>Standardabweichung zeigen</translation>
    </message>
    <message>
        <source>Scale auto</source>
        <translation>Skala automatisch</translation>
    </message>
    <message>
        <source>Scale min</source>
        <translation>Skala min.</translation>
    </message>
    <message>
        <source>Scale min value (in semi-tones)</source>
        <translation>Kleinster Wert der Skala (in Halbtönen)</translation>
    </message>
    <message>
        <source>Scale max</source>
        <translation>Skala max.</translation>
    </message>
    <message>
        <source>Scale max value (in semi-tones)</source>
        <translation>Größter Wert der Skala (in Halbtönen)</translation>
    </message>
    <message>
        <source>Show tolerance</source>
        <translation>Toleranz zeigen</translation>
    </message>
    <message>
        <source>Use cents</source>
        <translation>Cent verwenden</translation>
    </message>
    <message>
        <source>Scale range</source>
        <translation>Skalenbereich</translation>
    </message>
    <message>
        <source>Scale range (in cents)</source>
        <translation>Skalenbereich (in Cent)</translation>
    </message>
</context>
<context>
    <name>GLStrobe</name>
    <message>
        <source>Strobe</source>
        <translation>Stroboskop</translation>
    </message>
    <message>
        <source>Number of bands</source>
        <translation>Anzahl der Bänder</translation>
    </message>
    <message>
        <source>One band per partial, from the first</source>
        <translation>Ein Band je Teilton, vom ersten an</translation>
    </message>
    <message>
        <source>Tolerance (hundredths of a cent)</source>
        <translation>Toleranz (Hundertstel Cent)</translation>
    </message>
    <message>
        <source>In tune when the reading stays within this many hundredths of a cent</source>
        <translation>Gestimmt, wenn die Messung innerhalb so vieler Hundertstel Cent bleibt</translation>
    </message>
    <message>
        <source>Speed scale</source>
        <translation>Geschwindigkeitsskala</translation>
    </message>
    <message>
        <source>Pattern periods per second for an error of one cent</source>
        <translation>Musterperioden pro Sekunde bei einer Abweichung von einem Cent</translation>
    </message>
    <message>
        <source>%1 cents</source>
        <translation>%1 Cent</translation>
    </message>
    <message>
        <source>in tune</source>
        <translation>gestimmt</translation>
    </message>
</context>
<context>
    <name>GLVolumeHistory</name>
    <message>
        <source>Volume history</source>
        <translation>Lautstärkeverlauf</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>[dB]</source>
        <translation>[dB]</translation>
    </message>
</context>
<context>
    <name>InstrumentTunerForm</name>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Orfeon</source>
        <translation>Orfeon</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause: the capture, the sound analysis and all views.</source>
        <translation>Pause: die Aufnahme, die Klanganalyse und alle Ansichten.</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Einstellen</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Save configuration panel settings, views settings and the window size.</source>
        <translation>Speichert die Einstellungen des Einstellungsfensters, die der Ansichten und die Fenstergröße.</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Invoke the about box.</source>
        <translation>Öffnet das Fenster „Über“.</translation>
    </message>
    <message>
        <source>K
e
e
p</source>
        <translation>H
a
l
t
e
n</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>Keep the data in the error and volume views (shortcut &quot;k&quot;).</source>
        <translation>Die Daten in den Ansichten von Abweichung und Lautstärke behalten (Tastenkürzel „k“).</translation>
    </message>
    <message>
        <source>Volume in dB.
Computed in the frequency domain, from the maximum bin.
The maximum is reached when the signal energy is maximal NOT when the sound is saturated in the time domain.</source>
        <translation>Lautstärke in dB.
Im Frequenzbereich berechnet, aus dem größten Frequenzbin.
Das Maximum wird erreicht, wenn die Signalenergie am größten ist, NICHT wenn der Klang im Zeitbereich übersteuert.</translation>
    </message>
    <message>
        <source>Note Stability</source>
        <translation>Tonstabilität</translation>
    </message>
    <message>
        <source>According to the following colors:
red       : the capture system is not working.
grey     : the capture system is OK, but there is not enough sound.
orange : the analysis conditions are bad (like saturation)
green   : a note is beeing analyzed and analysis conditions are OK.</source>
        <translation>Nach folgenden Farben:
rot        : das Aufnahmesystem funktioniert nicht.
grau      : das Aufnahmesystem funktioniert, aber der Klang ist zu leise.
orange  : die Bedingungen der Analyse sind schlecht (z. B. Übersteuerung)
grün      : ein Ton wird analysiert und die Bedingungen der Analyse sind gut.</translation>
    </message>
    <message>
        <source>Tuning Frequency</source>
        <translation>Kammerton</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>The base tunning frequency (the A4 frequency)</source>
        <translation>Die Frequenz des Kammertons (die Frequenz von A4)</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Verschiebung</translation>
    </message>
    <message>
        <source>Offset in cents from the base tuning frequency</source>
        <translation>Verschiebung in Cent gegenüber dem Kammerton</translation>
    </message>
    <message>
        <source> cents</source>
        <translation> Cent</translation>
    </message>
    <message>
        <source>The frequency of the current note in Hertz.</source>
        <translation>Die Frequenz des aktuellen Tons in Hertz.</translation>
    </message>
    <message>
        <source>How far the note is from its target, in cents.</source>
        <translation>Wie weit der Ton von seinem Ziel entfernt ist, in Cent.</translation>
    </message>
    <message>
        <source>The recognized note</source>
        <translation>Der erkannte Ton</translation>
    </message>
    <message>
        <source>The target frequency of the current note in Hertz.</source>
        <translation>Die Zielfrequenz des aktuellen Tons in Hertz.</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>MicrotonalView</name>
    <message>
        <source>Degree in any octave</source>
        <translation>Stufe in jeder Oktave</translation>
    </message>
    <message>
        <source>Microtonal</source>
        <translation>Mikrotonal</translation>
    </message>
    <message>
        <source>Used scale</source>
        <translation>Verwendete Tonleiter</translation>
    </message>
    <message>
        <source>Root&apos;s octave</source>
        <translation>Oktave des Grundtons</translation>
    </message>
    <message>
        <source>Keep root to left side</source>
        <translation>Grundton links halten</translation>
    </message>
    <message>
        <source>Load Scala file …</source>
        <translation>Scala-Datei laden …</translation>
    </message>
    <message>
        <source>no tuning note selected</source>
        <translation>kein Stimmton gewählt</translation>
    </message>
    <message>
        <source>Open scale file</source>
        <translation>Tonleiterdatei öffnen</translation>
    </message>
    <message>
        <source>Invalid file content !</source>
        <translation>Ungültiger Dateiinhalt!</translation>
    </message>
    <message>
        <source>Scale name already exist</source>
        <translation>Eine Tonleiter mit diesem Namen gibt es schon</translation>
    </message>
    <message>
        <source>Scala files (*.scl *.SCL)</source>
        <translation>Scala-Dateien (*.scl *.SCL)</translation>
    </message>
</context>
<context>
    <name>MicrotonalView::Scale</name>
    <message>
        <source>Unkown filename: &apos;</source>
        <translation>Unbekannter Dateiname: &apos;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>VolumeMarks</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Set the volume threshold from the noise floor: 10 dB above the quietest level without a note of the last 3 seconds, between -60 and -40 dB.</source>
        <translation>Die Lautstärkeschwelle nach dem Grundrauschen setzen: 10 dB über dem leisesten Pegel ohne Ton der letzten 3 Sekunden, zwischen -60 und -40 dB.</translation>
    </message>
</context>
<context>
    <name>View</name>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
</context>
<context>
    <name>ReferenceToneControl</name>
    <message>
        <source>Reference tone</source>
        <translation>Referenzton</translation>
    </message>
    <message>
        <source>Play the note being tuned to (T); the menu chooses another note, the timbre and the level</source>
        <translation>Den Zielton spielen (T); das Menü wählt einen anderen Ton, die Klangfarbe und die Lautstärke</translation>
    </message>
    <message>
        <source>The target</source>
        <translation>Der Zielton</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Sine</source>
        <translation>Sinus</translation>
    </message>
    <message>
        <source>With partials</source>
        <translation>Mit Teiltönen</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Pegel</translation>
    </message>
    <message>
        <source>%1 dBFS</source>
        <translation>%1 dBFS</translation>
    </message>
    <message>
        <source>The reference tone plays through PulseAudio or JACK: choose one of them in the configuration dialog</source>
        <translation>Der Referenzton spielt über PulseAudio oder JACK: wählen Sie eines davon im Konfigurationsdialog</translation>
    </message>
    <message>
        <source>Reference tone: %1, %2 Hz</source>
        <translation>Referenzton: %1, %2 Hz</translation>
    </message>
</context>
<context>
    <name>InstrumentChoice</name>
    <message>
        <source>The instrument to tune: its strings are the targets</source>
        <translation>Das zu stimmende Instrument: seine Saiten sind die Ziele</translation>
    </message>
    <message>
        <source>Edit tuning…</source>
        <translation>Stimmung bearbeiten…</translation>
    </message>
    <message>
        <source>Change the notes of the strings and save them as a tuning of your own</source>
        <translation>Die Töne der Saiten ändern und als eigene Stimmung speichern</translation>
    </message>
    <message>
        <source>Chromatic</source>
        <translation>Chromatisch</translation>
    </message>
    <message>
        <source>Locks string %1 as the target, however far off it sounds; click again to unlock</source>
        <translation>Hält Saite %1 als Ziel fest, wie weit sie auch abweicht; erneut klicken zum Lösen</translation>
    </message>
    <message>
        <source>Edit tuning</source>
        <translation>Stimmung bearbeiten</translation>
    </message>
    <message>
        <source>%1, my tuning</source>
        <translation>%1, meine Stimmung</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Versatz</translation>
    </message>
    <message>
        <source>String %1</source>
        <translation>Saite %1</translation>
    </message>
    <message>
        <source> cents</source>
        <translation> Cent</translation>
    </message>
    <message>
        <source>String %1: &quot;%2&quot; is not a note (a letter A to G, an optional # or b, and the octave: E2, F#3, Bb2)</source>
        <translation>Saite %1: „%2“ ist kein Ton (ein Buchstabe A bis G, optional # oder b, und die Oktave: E2, F#3, Bb2)</translation>
    </message>
    <message>
        <source>The name needs a letter or a digit</source>
        <translation>Der Name braucht einen Buchstaben oder eine Ziffer</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Klavier</translation>
    </message>
</context>
<context>
    <name>PianoCurveView</name>
    <message>
        <source>cents</source>
        <translation>Cent</translation>
    </message>
    <message>
        <source>Measure a key in every octave to get the curve</source>
        <translation>Messen Sie eine Taste in jeder Oktave, um die Kurve zu erhalten</translation>
    </message>
</context>
<context>
    <name>PianoMode</name>
    <message>
        <source>Measure</source>
        <translation>Messen</translation>
    </message>
    <message>
        <source>On: each key played is measured into the piano&apos;s profile. Off: each key is tuned to its point on the curve</source>
        <translation>Ein: Jede gespielte Taste wird in das Profil des Klaviers gemessen. Aus: Jede Taste wird auf ihren Punkt der Kurve gestimmt</translation>
    </message>
    <message>
        <source>Piano &quot;%1&quot;</source>
        <translation>Klavier „%1“</translation>
    </message>
    <message>
        <source>Keys measured: %1</source>
        <translation>Gemessene Tasten: %1</translation>
    </message>
</context>
</TS>
