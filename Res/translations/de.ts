<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
    <context>
        <name>strings</name>
        <message>
            <source>150</source>
            <extracomment>English: Quorbit (Names and compose)</extracomment>
            <translation>Quorbit</translation>
        </message>
        <message>
            <source>151</source>
            <extracomment>English: I'm trying Quorbit, a microblogging client for my phone. (Initial text of "Tell a friend" on a handheld's screen (1232 is the one on a computer))</extracomment>
            <translation>Ich probiere gerade Quorbit aus, einen Microblogging-Client für mein Handy.</translation>
        </message>
        <message>
            <source>152</source>
            <extracomment>English: Finding your location… (Shown in the compose box while the position for a location post is sought)</extracomment>
            <translation>Ihr Standort wird ermittelt…</translation>
        </message>
        <message numerus="yes">
            <source>153</source>
            <extracomment>English: %d followers (Follower line of a user list row: followers)</extracomment>
            <translation>
                <numerusform>%d Follower</numerusform>
                <numerusform>%d Follower</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>154</source>
            <extracomment>English: %d followers · %d following (Counts line of a profile: followers, friends)</extracomment>
            <translation>
                <numerusform>%d Follower · folgt %d</numerusform>
                <numerusform>%d Follower · folgt %d</numerusform>
            </translation>
        </message>
        <message>
            <source>155</source>
            <extracomment>English: %d hr ago (Age of a status in the timeline: hours, minutes, seconds)</extracomment>
            <translation>vor %d Std.</translation>
        </message>
        <message>
            <source>156</source>
            <extracomment>English: %d min ago (Age of a status in the timeline: hours, minutes, seconds)</extracomment>
            <translation>vor %d Min.</translation>
        </message>
        <message>
            <source>157</source>
            <extracomment>English: %d sec ago (Age of a status in the timeline: hours, minutes, seconds)</extracomment>
            <translation>vor %d Sek.</translation>
        </message>
        <message>
            <source>158</source>
            <extracomment>English: You are now following %s. (Following: name)</extracomment>
            <translation>Sie folgen jetzt %s.</translation>
        </message>
        <message>
            <source>159</source>
            <extracomment>English: You are no longer following %s. (Following: name)</extracomment>
            <translation>Sie folgen %s nicht mehr.</translation>
        </message>
        <message>
            <source>160</source>
            <extracomment>English: Follow %s? (Following: name)</extracomment>
            <translation>%s folgen?</translation>
        </message>
        <message>
            <source>161</source>
            <extracomment>English: Stop following %s? (Following: name)</extracomment>
            <translation>%s nicht mehr folgen?</translation>
        </message>
        <message>
            <source>162</source>
            <extracomment>English: Delete this item? This cannot be undone. (Following: name)</extracomment>
            <translation>Diesen Eintrag löschen? Das lässt sich nicht rückgängig machen.</translation>
        </message>
        <message>
            <source>170</source>
            <extracomment>English: Never (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Nie</translation>
        </message>
        <message>
            <source>171</source>
            <extracomment>English: Every 2 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Alle 2 Minuten</translation>
        </message>
        <message>
            <source>172</source>
            <extracomment>English: Every 5 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Alle 5 Minuten</translation>
        </message>
        <message>
            <source>173</source>
            <extracomment>English: Every 15 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Alle 15 Minuten</translation>
        </message>
        <message>
            <source>174</source>
            <extracomment>English: Every 30 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Alle 30 Minuten</translation>
        </message>
        <message>
            <source>175</source>
            <extracomment>English: Every hour (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Jede Stunde</translation>
        </message>
        <message>
            <source>197</source>
            <extracomment>English: Message to %s: (Direct message label: recipient)</extracomment>
            <translation>Nachricht an %s:</translation>
        </message>
        <message>
            <source>198</source>
            <extracomment>English: from %s (Information line of the status view: source or user name)</extracomment>
            <translation>von %s</translation>
        </message>
        <message>
            <source>199</source>
            <extracomment>English: to %s (Information line of the status view: source or user name)</extracomment>
            <translation>an %s</translation>
        </message>
        <message>
            <source>200</source>
            <extracomment>English: %s: new status (Compose window title: user name (normal, retweet))</extracomment>
            <translation>%s: neuer Beitrag</translation>
        </message>
        <message>
            <source>201</source>
            <extracomment>English: %s: retweet (Compose window title: user name (normal, retweet))</extracomment>
            <translation>%s: Retweet</translation>
        </message>
        <message>
            <source>202</source>
            <extracomment>English: Followers of %s (User list titles: screen name)</extracomment>
            <translation>Follower von %s</translation>
        </message>
        <message>
            <source>203</source>
            <extracomment>English: People %s follows (User list titles: screen name)</extracomment>
            <translation>Personen, denen %s folgt</translation>
        </message>
        <message>
            <source>204</source>
            <extracomment>English: @%s: %s (Sharing by SMS: screen name, text)</extracomment>
            <translation>@%s: %s</translation>
        </message>
        <message>
            <source>205</source>
            <extracomment>English: A status from %s (@%s) (Sharing by e-mail, subject: name, screen name)</extracomment>
            <translation>Ein Beitrag von %s (@%s)</translation>
        </message>
        <message>
            <source>206</source>
            <extracomment>English: Added to your favorites. (Sharing by e-mail, subject: name, screen name)</extracomment>
            <translation>Zu Ihren Favoriten hinzugefügt.</translation>
        </message>
        <message>
            <source>207</source>
            <extracomment>English: Removed from your favorites. (Sharing by e-mail, subject: name, screen name)</extracomment>
            <translation>Aus Ihren Favoriten entfernt.</translation>
        </message>
        <message numerus="yes">
            <source>208</source>
            <extracomment>English: %d characters left (What a screen reader hears for the compose and message counters: characters left)</extracomment>
            <translation>
                <numerusform>Noch %d Zeichen</numerusform>
                <numerusform>Noch %d Zeichen</numerusform>
            </translation>
        </message>
        <message>
            <source>212</source>
            <extracomment>English: Small (10 pt) (Text size choices)</extracomment>
            <translation>Klein (10 pt)</translation>
        </message>
        <message>
            <source>213</source>
            <extracomment>English: Medium (11 pt) (Text size choices)</extracomment>
            <translation>Mittel (11 pt)</translation>
        </message>
        <message>
            <source>214</source>
            <extracomment>English: Large (12 pt) (Text size choices)</extracomment>
            <translation>Groß (12 pt)</translation>
        </message>
        <message>
            <source>215</source>
            <extracomment>English: System colours (Colour scheme choices)</extracomment>
            <translation>Systemfarben</translation>
        </message>
        <message>
            <source>216</source>
            <extracomment>English: Meadow (Colour scheme choices)</extracomment>
            <translation>Wiese</translation>
        </message>
        <message>
            <source>217</source>
            <extracomment>English: Tangerine (Colour scheme choices)</extracomment>
            <translation>Mandarine</translation>
        </message>
        <message>
            <source>218</source>
            <extracomment>English: Seafoam (Colour scheme choices)</extracomment>
            <translation>Meeresschaum</translation>
        </message>
        <message>
            <source>219</source>
            <extracomment>English: Autumn (Colour scheme choices)</extracomment>
            <translation>Herbst</translation>
        </message>
        <message>
            <source>220</source>
            <extracomment>English: Slate (Colour scheme choices)</extracomment>
            <translation>Schiefer</translation>
        </message>
        <message>
            <source>221</source>
            <extracomment>English: Olive (Colour scheme choices)</extracomment>
            <translation>Olive</translation>
        </message>
        <message>
            <source>222</source>
            <extracomment>English: Loading… (List texts and general messages)</extracomment>
            <translation>Wird geladen…</translation>
        </message>
        <message>
            <source>223</source>
            <extracomment>English: Nothing to show here yet. (List texts and general messages)</extracomment>
            <translation>Hier gibt es noch nichts zu sehen.</translation>
        </message>
        <message>
            <source>225</source>
            <extracomment>English: No accounts yet. (List texts and general messages)</extracomment>
            <translation>Noch keine Konten.</translation>
        </message>
        <message>
            <source>226</source>
            <extracomment>English: The request could not be completed. Check the connection and try again. (List texts and general messages)</extracomment>
            <translation>Die Anfrage konnte nicht ausgeführt werden. Prüfen Sie die Verbindung und versuchen Sie es erneut.</translation>
        </message>
        <message>
            <source>227</source>
            <extracomment>English: Your position could not be found. Make sure GPS is turned on, then try again. (List texts and general messages)</extracomment>
            <translation>Ihr Standort konnte nicht ermittelt werden. Schalten Sie GPS ein und versuchen Sie es dann erneut.</translation>
        </message>
        <message>
            <source>228</source>
            <extracomment>English: The phone is roaming, so Quorbit will not check for new items in the background until you are back on your home network. (List texts and general messages)</extracomment>
            <translation>Das Telefon ist im Roaming. Quorbit sucht daher erst wieder im Hintergrund nach neuen Einträgen, wenn Sie zurück in Ihrem Heimnetz sind.</translation>
        </message>
        <message>
            <source>229</source>
            <extracomment>English: This server cannot delete direct messages. (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Dieser Server kann keine Direktnachrichten löschen.</translation>
        </message>
        <message>
            <source>230</source>
            <extracomment>English: The map could not be shown for this location. (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Die Karte für diesen Ort konnte nicht angezeigt werden.</translation>
        </message>
        <message>
            <source>232</source>
            <extracomment>English: Follow (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Folgen</translation>
        </message>
        <message>
            <source>233</source>
            <extracomment>English: Unfollow (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Entfolgen</translation>
        </message>
        <message>
            <source>234</source>
            <extracomment>English: Add to favorites (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Zu Favoriten hinzufügen</translation>
        </message>
        <message>
            <source>235</source>
            <extracomment>English: Remove from favorites (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Aus Favoriten entfernen</translation>
        </message>
        <message>
            <source>236</source>
            <extracomment>English: Post the title of each song your media player plays as a status? (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Den Titel jedes Liedes, das Ihr Mediaplayer spielt, als Beitrag senden?</translation>
        </message>
        <message>
            <source>238</source>
            <extracomment>English: Listening to %s by %s (Now playing: title, artist)</extracomment>
            <translation>Ich höre %s von %s</translation>
        </message>
        <message>
            <source>239</source>
            <extracomment>English: Listening to %s (Now playing: title)</extracomment>
            <translation>Ich höre %s</translation>
        </message>
        <message>
            <source>260</source>
            <extracomment>English: Could not connect (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Keine Verbindung</translation>
        </message>
        <message>
            <source>261</source>
            <extracomment>English: Server error (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Serverfehler</translation>
        </message>
        <message>
            <source>262</source>
            <extracomment>English: Answer could not be read (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Antwort nicht lesbar</translation>
        </message>
        <message>
            <source>263</source>
            <extracomment>English: Sign-in refused (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Anmeldung abgelehnt</translation>
        </message>
        <message>
            <source>264</source>
            <extracomment>English: %s · updated %s (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>%s · aktualisiert %s</translation>
        </message>
        <message>
            <source>265</source>
            <extracomment>English: The service did not accept this screen name and password. Check both and try again. (Note of the sign-in dialog after the service refused the sign-in)</extracomment>
            <translation>Der Dienst hat diesen Benutzernamen und dieses Passwort nicht angenommen. Prüfen Sie beides und versuchen Sie es erneut.</translation>
        </message>
        <message>
            <source>240</source>
            <extracomment>English: Options (Options)</extracomment>
            <translation>Optionen</translation>
        </message>
        <message>
            <source>241</source>
            <extracomment>English: Display (Options)</extracomment>
            <translation>Anzeige</translation>
        </message>
        <message>
            <source>242</source>
            <extracomment>English: Refresh and alerts (Options)</extracomment>
            <translation>Aktualisierung und Hinweise</translation>
        </message>
        <message>
            <source>243</source>
            <extracomment>English: Timelines (Options)</extracomment>
            <translation>Zeitleisten</translation>
        </message>
        <message>
            <source>244</source>
            <extracomment>English: Cache (Options)</extracomment>
            <translation>Cache</translation>
        </message>
        <message>
            <source>245</source>
            <extracomment>English: Retweets (Options)</extracomment>
            <translation>Retweets</translation>
        </message>
        <message>
            <source>250</source>
            <extracomment>English: Display names (Options)</extracomment>
            <translation>Anzeigenamen</translation>
        </message>
        <message>
            <source>251</source>
            <extracomment>English: Screen names (Options)</extracomment>
            <translation>Benutzernamen</translation>
        </message>
        <message>
            <source>252</source>
            <extracomment>English: Paste (Options)</extracomment>
            <translation>Einfügen</translation>
        </message>
        <message>
            <source>253</source>
            <extracomment>English: Shorten (Options)</extracomment>
            <translation>Kürzen</translation>
        </message>
        <message>
            <source>254</source>
            <extracomment>English: Your message was sent. (Options)</extracomment>
            <translation>Ihre Nachricht wurde gesendet.</translation>
        </message>
        <message>
            <source>255</source>
            <extracomment>English: Accounts (Options)</extracomment>
            <translation>Konten</translation>
        </message>
        <message>
            <source>256</source>
            <extracomment>English: Joined %s (Profile: date the account was created)</extracomment>
            <translation>Dabei seit %s</translation>
        </message>
        <message>
            <source>300</source>
            <extracomment>English: Your sign-in was saved, so Quorbit signs you in by itself from now on. You can switch to another account from the menu. (One-time hints)</extracomment>
            <translation>Ihre Anmeldung wurde gespeichert, Quorbit meldet Sie ab jetzt selbst an. Über das Menü können Sie zu einem anderen Konto wechseln.</translation>
        </message>
        <message>
            <source>301</source>
            <extracomment>English: Quorbit checks for new items in the background every few minutes and can alert you. Change this under Options. (One-time hints)</extracomment>
            <translation>Quorbit sucht alle paar Minuten im Hintergrund nach neuen Einträgen und kann Sie darauf hinweisen. Das lässt sich unter Optionen ändern.</translation>
        </message>
        <message>
            <source>302</source>
            <extracomment>English: Direct messages are private: only the recipient sees them. You can send one only to someone who follows you. (One-time hints)</extracomment>
            <translation>Direktnachrichten sind privat: Nur der Empfänger sieht sie. Sie können sie nur an jemanden senden, der Ihnen folgt.</translation>
        </message>
        <message>
            <source>303</source>
            <extracomment>English: Your position will now be attached to the statuses you post, and anyone who reads them can see it. (One-time hints)</extracomment>
            <translation>Ihr Standort wird ab jetzt an Ihre Beiträge angehängt, und alle, die sie lesen, können ihn sehen.</translation>
        </message>
        <message>
            <source>304</source>
            <extracomment>English: Enter your screen name, not your e-mail address. (One-time hints)</extracomment>
            <translation>Geben Sie Ihren Benutzernamen ein, nicht Ihre E-Mail-Adresse.</translation>
        </message>
        <message>
            <source>310</source>
            <extracomment>English: 20 items (Items per timeline request)</extracomment>
            <translation>20 Einträge</translation>
        </message>
        <message>
            <source>311</source>
            <extracomment>English: 50 items (Items per timeline request)</extracomment>
            <translation>50 Einträge</translation>
        </message>
        <message>
            <source>312</source>
            <extracomment>English: 100 items (Items per timeline request)</extracomment>
            <translation>100 Einträge</translation>
        </message>
        <message>
            <source>313</source>
            <extracomment>English: 200 items (Items per timeline request)</extracomment>
            <translation>200 Einträge</translation>
        </message>
        <message>
            <source>317</source>
            <extracomment>English: Post (Items per timeline request)</extracomment>
            <translation>Senden</translation>
        </message>
        <message>
            <source>318</source>
            <extracomment>English: Retweet (Items per timeline request)</extracomment>
            <translation>Retweeten</translation>
        </message>
        <message>
            <source>319</source>
            <extracomment>English: Received (Items per timeline request)</extracomment>
            <translation>Empfangen</translation>
        </message>
        <message>
            <source>320</source>
            <extracomment>English: Sent (Items per timeline request)</extracomment>
            <translation>Gesendet</translation>
        </message>
        <message>
            <source>321</source>
            <extracomment>English: The cache was emptied. (Items per timeline request)</extracomment>
            <translation>Der Cache wurde geleert.</translation>
        </message>
        <message>
            <source>330</source>
            <extracomment>English: Friends timeline (View shown after sign-in)</extracomment>
            <translation>Zeitleiste der Freunde</translation>
        </message>
        <message>
            <source>331</source>
            <extracomment>English: Mentions (View shown after sign-in)</extracomment>
            <translation>Erwähnungen</translation>
        </message>
        <message>
            <source>332</source>
            <extracomment>English: Direct messages (View shown after sign-in)</extracomment>
            <translation>Direktnachrichten</translation>
        </message>
        <message>
            <source>333</source>
            <extracomment>English: Favorites (View shown after sign-in)</extracomment>
            <translation>Favoriten</translation>
        </message>
        <message>
            <source>335</source>
            <extracomment>English: I'm here: %s (Location post: short map link)</extracomment>
            <translation>Ich bin hier: %s</translation>
        </message>
        <message>
            <source>336</source>
            <extracomment>English: http://127.0.0.1:8180/mapsvc/maps?q=%s (Map link: latitude and longitude joined by a comma)</extracomment>
            <translation>http://127.0.0.1:8180/mapsvc/maps?q=%s</translation>
        </message>
        <message>
            <source>337</source>
            <extracomment>English: Quote with RT (Retweet styles and their explanations)</extracomment>
            <translation>Zitieren mit RT</translation>
        </message>
        <message>
            <source>338</source>
            <extracomment>English: Service retweet (Retweet styles and their explanations)</extracomment>
            <translation>Retweet des Dienstes</translation>
        </message>
        <message>
            <source>339</source>
            <extracomment>English: Retweets are posted as your own status, "RT @name: text", which you can edit before you send it. (Retweet styles and their explanations)</extracomment>
            <translation>Retweets werden als Ihr eigener Beitrag „RT @name: Text“ gesendet, den Sie vor dem Senden bearbeiten können.</translation>
        </message>
        <message>
            <source>340</source>
            <extracomment>English: Retweets use the service's retweet, which shows the original status, unchanged, to your followers. (Retweet styles and their explanations)</extracomment>
            <translation>Retweets nutzen die Retweet-Funktion des Dienstes, die Ihren Followern den ursprünglichen Beitrag unverändert zeigt.</translation>
        </message>
        <message>
            <source>1041</source>
            <extracomment>English: No program to write the message with was found. Install xdg-utils and a mail or messaging program, then try again. (Status view and sharing)</extracomment>
            <translation>Es wurde kein Programm zum Schreiben der Nachricht gefunden. Installieren Sie xdg-utils und ein E-Mail- oder Nachrichtenprogramm und versuchen Sie es dann erneut.</translation>
        </message>
        <message>
            <source>1042</source>
            <extracomment>English: This link cannot be opened: only web and e-mail addresses are opened from a status. (Status view and sharing)</extracomment>
            <translation>Dieser Link kann nicht geöffnet werden: Aus einem Beitrag werden nur Web- und E-Mail-Adressen geöffnet.</translation>
        </message>
        <message>
            <source>1043</source>
            <extracomment>English: Only your own statuses can be deleted. (Status view and sharing)</extracomment>
            <translation>Nur Ihre eigenen Beiträge können gelöscht werden.</translation>
        </message>
        <message>
            <source>1060</source>
            <extracomment>English: This is not available in this version of Quorbit yet. (Profiles and user lists)</extracomment>
            <translation>Das gibt es in dieser Version von Quorbit noch nicht.</translation>
        </message>
        <message>
            <source>1061</source>
            <extracomment>English: Nobody here yet. (Profiles and user lists)</extracomment>
            <translation>Hier ist noch niemand.</translation>
        </message>
        <message>
            <source>1000</source>
            <extracomment>English: This is not available yet. (A command whose dialog is not part of this build yet)</extracomment>
            <translation>Das gibt es noch nicht.</translation>
        </message>
        <message>
            <source>1080</source>
            <extracomment>English: The link could not be opened. Check that a web browser is set up, then try again. (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Der Link konnte nicht geöffnet werden. Prüfen Sie, ob ein Webbrowser eingerichtet ist, und versuchen Sie es dann erneut.</translation>
        </message>
        <message>
            <source>1081</source>
            <extracomment>English: The options are not available because a part of Quorbit is missing. Reinstall Quorbit to get them back. (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Die Optionen sind nicht verfügbar, weil ein Teil von Quorbit fehlt. Installieren Sie Quorbit neu, um sie wiederzubekommen.</translation>
        </message>
        <message>
            <source>1082</source>
            <extracomment>English: Quorbit on the web (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Quorbit im Web</translation>
        </message>
        <message>
            <source>1083</source>
            <extracomment>English: Check for updates (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Nach Updates suchen</translation>
        </message>
        <message>
            <source>1090</source>
            <extracomment>English: Conversation (Conversations: the thread of a status)</extracomment>
            <translation>Unterhaltung</translation>
        </message>
        <message>
            <source>1091</source>
            <extracomment>English: Part of this conversation cannot be shown: a status in it was deleted or is not public. (Grey line of a conversation whose chain of replies breaks off)</extracomment>
            <translation>Ein Teil dieser Unterhaltung kann nicht angezeigt werden: Ein Beitrag darin wurde gelöscht oder ist nicht öffentlich.</translation>
        </message>
        <message>
            <source>1070</source>
            <extracomment>English: New in your timeline: %d (Body lines of the new-items notification: the count of new entries)</extracomment>
            <translation>Neu in Ihrer Zeitleiste: %d</translation>
        </message>
        <message>
            <source>1071</source>
            <extracomment>English: New mentions: %d (Body lines of the new-items notification: the count of new entries)</extracomment>
            <translation>Neue Erwähnungen: %d</translation>
        </message>
        <message>
            <source>1072</source>
            <extracomment>English: New direct messages: %d (Body lines of the new-items notification: the count of new entries)</extracomment>
            <translation>Neue Direktnachrichten: %d</translation>
        </message>
        <message>
            <source>1020</source>
            <extracomment>English: The service did not accept your user name and password, so nothing was sent. Your text is kept: sign in again from the menu, then send it. (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Der Dienst hat Ihren Benutzernamen und Ihr Passwort nicht angenommen, daher wurde nichts gesendet. Ihr Text bleibt erhalten: Melden Sie sich über das Menü erneut an und senden Sie ihn dann.</translation>
        </message>
        <message>
            <source>1021</source>
            <extracomment>English: This file is not a picture that can be sent. Choose a JPEG, PNG, GIF or BMP picture. (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Diese Datei ist kein Bild, das gesendet werden kann. Wählen Sie ein JPEG-, PNG-, GIF- oder BMP-Bild.</translation>
        </message>
        <message>
            <source>1022</source>
            <extracomment>English: This picture is larger than 4 MB, the most the photo service takes. Choose a smaller one. (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Dieses Bild ist größer als 4 MB, mehr nimmt der Fotodienst nicht an. Wählen Sie ein kleineres.</translation>
        </message>
        <message>
            <source>1024</source>
            <extracomment>English: Attach a picture (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Ein Bild anhängen</translation>
        </message>
        <message>
            <source>1025</source>
            <extracomment>English: Pictures (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Bilder</translation>
        </message>
        <message>
            <source>1095</source>
            <extracomment>English: Your settings could not be read, so Quorbit starts with new ones. The old settings file was kept as %s. (Start-up: the settings file could not be read or written and was set aside: its new path)</extracomment>
            <translation>Ihre Einstellungen konnten nicht gelesen werden, daher startet Quorbit mit neuen. Die alte Einstellungsdatei wurde als %s aufbewahrt.</translation>
        </message>
        <message>
            <source>1026</source>
            <extracomment>English: Keep this as a draft? (Asked when a dialog with a text written in it is cancelled (Yes keeps it, No throws it away))</extracomment>
            <translation>Als Entwurf behalten?</translation>
        </message>
        <message>
            <source>1110</source>
            <extracomment>English: The server cannot be reached, so your post waits in the outbox. Quorbit sends it by itself as soon as the server answers again. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Der Server ist nicht erreichbar, daher wartet Ihr Beitrag im Postausgang. Quorbit sendet ihn von selbst, sobald der Server wieder antwortet.</translation>
        </message>
        <message numerus="yes">
            <source>1112</source>
            <extracomment>English: %d posts waiting to be sent (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>
                <numerusform>%d Beitrag wartet auf Versand</numerusform>
                <numerusform>%d Beiträge warten auf Versand</numerusform>
            </translation>
        </message>
        <message>
            <source>1113</source>
            <extracomment>English: Outbox (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Postausgang</translation>
        </message>
        <message>
            <source>1114</source>
            <extracomment>English: No posts are waiting to be sent. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Es warten keine Beiträge auf Versand.</translation>
        </message>
        <message>
            <source>1115</source>
            <extracomment>English: To %s: %s (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>An %s: %s</translation>
        </message>
        <message>
            <source>1116</source>
            <extracomment>English: %s (not sent: %s) (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>%s (nicht gesendet: %s)</translation>
        </message>
        <message>
            <source>1117</source>
            <extracomment>English: Outbox (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Postausgang</translation>
        </message>
        <message>
            <source>1118</source>
            <extracomment>English: Send now (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Jetzt senden</translation>
        </message>
        <message>
            <source>1119</source>
            <extracomment>English: Edit (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>1120</source>
            <extracomment>English: Delete (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>1121</source>
            <extracomment>English: Delete this post? It has not been sent. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Diesen Beitrag löschen? Er wurde noch nicht gesendet.</translation>
        </message>
        <message>
            <source>1122</source>
            <extracomment>English: The server still cannot be reached. The post keeps waiting and is sent by itself later. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Der Server ist weiterhin nicht erreichbar. Der Beitrag wartet weiter und wird später von selbst gesendet.</translation>
        </message>
        <message>
            <source>1240</source>
            <extracomment>English: Certificate not trusted (Server certificates and the server of each account The line above a list whose last refresh met a server certificate that is not trusted)</extracomment>
            <translation>Zertifikat nicht vertrauenswürdig</translation>
        </message>
        <message>
            <source>1241</source>
            <extracomment>English: The certificate of %s is not trusted (%s).

Issued by: %s
SHA-256 fingerprint: %s

Compare the fingerprint with the one the server's owner gives you. Trust this certificate for %s? Quorbit then accepts exactly this certificate from that server for this account, until it changes. (Asked when a server's certificate is not trusted: the host, why it was refused, its issuer, its SHA-256 fingerprint, the host again)</extracomment>
            <translation>Dem Zertifikat von %s wird nicht vertraut (%s).

Ausgestellt von: %s
SHA-256-Fingerabdruck: %s

Vergleichen Sie den Fingerabdruck mit dem, den Ihnen der Betreiber des Servers nennt. Diesem Zertifikat für %s vertrauen? Quorbit akzeptiert dann für dieses Konto genau dieses Zertifikat von diesem Server, bis es sich ändert.</translation>
        </message>
        <message>
            <source>1242</source>
            <extracomment>English: Server (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Server</translation>
        </message>
        <message>
            <source>1243</source>
            <extracomment>English: Quorbit could not connect to %s. Check the server address and try again. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Quorbit konnte keine Verbindung zu %s herstellen. Prüfen Sie die Serveradresse und versuchen Sie es erneut.</translation>
        </message>
        <message>
            <source>1244</source>
            <extracomment>English: The server at %s answered, but offers no service at that address. Check the path of the server address and try again. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Der Server unter %s hat geantwortet, bietet unter dieser Adresse aber keinen Dienst an. Prüfen Sie den Pfad der Serveradresse und versuchen Sie es erneut.</translation>
        </message>
        <message>
            <source>1245</source>
            <extracomment>English: The server at %s did not answer as a service of this kind. Check the server address and try again. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Der Server unter %s hat nicht wie ein Dienst dieser Art geantwortet. Prüfen Sie die Serveradresse und versuchen Sie es erneut.</translation>
        </message>
        <message>
            <source>1246</source>
            <extracomment>English: Enter the address of the server's API, starting with http:// or https://. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Geben Sie die Adresse der API des Servers ein, beginnend mit http:// oder https://.</translation>
        </message>
        <message>
            <source>1247</source>
            <extracomment>English: %s @ %s (An account in the accounts list: the user name, the server; the signed-in one is marked)</extracomment>
            <translation>%s @ %s</translation>
        </message>
        <message>
            <source>1248</source>
            <extracomment>English: %s @ %s (signed in) (An account in the accounts list: the user name, the server; the signed-in one is marked)</extracomment>
            <translation>%s @ %s (angemeldet)</translation>
        </message>
        <message>
            <source>1130</source>
            <extracomment>English: Updating… (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Wird aktualisiert…</translation>
        </message>
        <message>
            <source>1131</source>
            <extracomment>English: Loading older statuses… (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Ältere Beiträge werden geladen…</translation>
        </message>
        <message>
            <source>1134</source>
            <extracomment>English: Mark all as read (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Alle als gelesen markieren</translation>
        </message>
        <message>
            <source>1135</source>
            <extracomment>English: Previous page (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Vorherige Seite</translation>
        </message>
        <message>
            <source>1132</source>
            <extracomment>English: %s - %s · %s (The main window's title: the program, the signed-in user, the shown timeline)</extracomment>
            <translation>%s - %s · %s</translation>
        </message>
        <message>
            <source>1133</source>
            <extracomment>English: %s (%d) (A timeline's name with its unread count, in the title and in the menu: the name, the count)</extracomment>
            <translation>%s (%d)</translation>
        </message>
        <message>
            <source>1230</source>
            <extracomment>English: A microblogging client for your computer. (About: what the program is, on a desktop or laptop and on a handheld's screen)</extracomment>
            <translation>Ein Microblogging-Client für Ihren Computer.</translation>
        </message>
        <message>
            <source>1231</source>
            <extracomment>English: A microblogging client for your phone. (About: what the program is, on a desktop or laptop and on a handheld's screen)</extracomment>
            <translation>Ein Microblogging-Client für Ihr Handy.</translation>
        </message>
        <message>
            <source>1140</source>
            <extracomment>English: New followers: %d (Mutes, blocks and alerts by kind Body line of the new-items notification: the count of new followers)</extracomment>
            <translation>Neue Follower: %d</translation>
        </message>
        <message>
            <source>1141</source>
            <extracomment>English: Mute @%s (Profile menu items: the screen name)</extracomment>
            <translation>@%s stummschalten</translation>
        </message>
        <message>
            <source>1142</source>
            <extracomment>English: Unmute @%s (Profile menu items: the screen name)</extracomment>
            <translation>Stummschaltung von @%s aufheben</translation>
        </message>
        <message>
            <source>1143</source>
            <extracomment>English: Block @%s (Profile menu items: the screen name)</extracomment>
            <translation>@%s blockieren</translation>
        </message>
        <message>
            <source>1144</source>
            <extracomment>English: Unblock @%s (Profile menu items: the screen name)</extracomment>
            <translation>Blockierung von @%s aufheben</translation>
        </message>
        <message>
            <source>1145</source>
            <extracomment>English: Block %s? Their statuses leave your timelines and they cannot follow you. (Block questions and their results: the user's name)</extracomment>
            <translation>%s blockieren? Die Beiträge dieser Person verschwinden aus Ihren Zeitleisten, und sie kann Ihnen nicht folgen.</translation>
        </message>
        <message>
            <source>1146</source>
            <extracomment>English: Unblock %s? (Block questions and their results: the user's name)</extracomment>
            <translation>Blockierung von %s aufheben?</translation>
        </message>
        <message>
            <source>1147</source>
            <extracomment>English: You blocked %s. (Block questions and their results: the user's name)</extracomment>
            <translation>Sie haben %s blockiert.</translation>
        </message>
        <message>
            <source>1148</source>
            <extracomment>English: You unblocked %s. (Block questions and their results: the user's name)</extracomment>
            <translation>Sie haben die Blockierung von %s aufgehoben.</translation>
        </message>
        <message>
            <source>1149</source>
            <extracomment>English: This server cannot block users. (A block asked of a server that has no blocks)</extracomment>
            <translation>Dieser Server kann keine Benutzer blockieren.</translation>
        </message>
        <message>
            <source>1150</source>
            <extracomment>English: Mute this program (Status view menu item)</extracomment>
            <translation>Dieses Programm stummschalten</translation>
        </message>
        <message>
            <source>1151</source>
            <extracomment>English: Muted (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Stummgeschaltet</translation>
        </message>
        <message>
            <source>1152</source>
            <extracomment>English: User (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Benutzer</translation>
        </message>
        <message>
            <source>1153</source>
            <extracomment>English: Word or phrase (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Wort oder Ausdruck</translation>
        </message>
        <message>
            <source>1154</source>
            <extracomment>English: Hashtag (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Hashtag</translation>
        </message>
        <message>
            <source>1155</source>
            <extracomment>English: Program (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Programm</translation>
        </message>
        <message>
            <source>1156</source>
            <extracomment>English: Nothing is muted. (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Nichts ist stummgeschaltet.</translation>
        </message>
        <message>
            <source>1157</source>
            <extracomment>English: %s: %s (A row of the Muted page: the kind, the value)</extracomment>
            <translation>%s: %s</translation>
        </message>
        <message>
            <source>1158</source>
            <extracomment>English: Muted: %s (Said in passing after a mute was added or removed: what)</extracomment>
            <translation>Stummgeschaltet: %s</translation>
        </message>
        <message>
            <source>1159</source>
            <extracomment>English: No longer muted: %s (Said in passing after a mute was added or removed: what)</extracomment>
            <translation>Nicht mehr stummgeschaltet: %s</translation>
        </message>
        <message>
            <source>1160</source>
            <extracomment>English: Mute a @user, #tag, word or phrase: (The label of the Muted page's edit)</extracomment>
            <translation>@Benutzer, #Hashtag, Wort oder Ausdruck stummschalten:</translation>
        </message>
        <message>
            <source>1161</source>
            <extracomment>English: Alert to new statuses of friends (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>Neue Freundesbeiträge melden</translation>
        </message>
        <message>
            <source>1162</source>
            <extracomment>English: Alert to new mentions (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>Neue Erwähnungen melden</translation>
        </message>
        <message>
            <source>1163</source>
            <extracomment>English: Alert to new direct messages (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>Neue Direktnachrichten melden</translation>
        </message>
        <message>
            <source>1164</source>
            <extracomment>English: Alert to new followers (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>Neue Follower melden</translation>
        </message>
        <message>
            <source>1165</source>
            <extracomment>English: Add (The Muted page's menu items)</extracomment>
            <translation>Hinzufügen</translation>
        </message>
        <message>
            <source>1166</source>
            <extracomment>English: Remove (The Muted page's menu items)</extracomment>
            <translation>Entfernen</translation>
        </message>
        <message>
            <source>1167</source>
            <extracomment>English: Add as a program (The Muted page's menu items)</extracomment>
            <translation>Als Programm hinzufügen</translation>
        </message>
        <message>
            <source>1270</source>
            <extracomment>English: This timeline is too large to show (A timeline whose answer is larger than the program takes in: the line above the rows it kept)</extracomment>
            <translation>Diese Zeitleiste ist zu groß zum Anzeigen</translation>
        </message>
        <message>
            <source>1170</source>
            <extracomment>English: This server does not have this timeline, so its entry in the Browse menu is now greyed for this account. (Browse: the public, network, tag, group and search timelines, and the entries pinned to the Browse menu A load of a timeline this server does not have (told once; its Browse entry is then greyed))</extracomment>
            <translation>Dieser Server hat diese Zeitleiste nicht. Ihr Eintrag im Menü „Erkunden“ ist für dieses Konto daher jetzt ausgegraut.</translation>
        </message>
        <message>
            <source>1171</source>
            <extracomment>English: This server has no such timeline. (The line above the list of such a timeline)</extracomment>
            <translation>Dieser Server hat keine solche Zeitleiste.</translation>
        </message>
        <message>
            <source>1172</source>
            <extracomment>English: Public timeline (Titles and Browse menu items)</extracomment>
            <translation>Öffentliche Zeitleiste</translation>
        </message>
        <message>
            <source>1173</source>
            <extracomment>English: Network timeline (Titles and Browse menu items)</extracomment>
            <translation>Zeitleiste des Netzwerks</translation>
        </message>
        <message>
            <source>1174</source>
            <extracomment>English: Tag (Titles and Browse menu items)</extracomment>
            <translation>Hashtag</translation>
        </message>
        <message>
            <source>1175</source>
            <extracomment>English: Type a tag, without the #. (Titles and Browse menu items)</extracomment>
            <translation>Geben Sie einen Hashtag ohne das # ein.</translation>
        </message>
        <message>
            <source>1176</source>
            <extracomment>English: Group (Titles and Browse menu items)</extracomment>
            <translation>Gruppe</translation>
        </message>
        <message>
            <source>1177</source>
            <extracomment>English: Type the group's name, without the !. (Titles and Browse menu items)</extracomment>
            <translation>Geben Sie den Namen der Gruppe ohne das ! ein.</translation>
        </message>
        <message>
            <source>1178</source>
            <extracomment>English: Search (Titles and Browse menu items)</extracomment>
            <translation>Suche</translation>
        </message>
        <message>
            <source>1179</source>
            <extracomment>English: Type the words to look for. (Titles and Browse menu items)</extracomment>
            <translation>Geben Sie die Suchbegriffe ein.</translation>
        </message>
        <message>
            <source>1180</source>
            <extracomment>English: Search: %s (Title of a search: the words)</extracomment>
            <translation>Suche: %s</translation>
        </message>
        <message>
            <source>1181</source>
            <extracomment>English: %s (member) (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>%s (Mitglied)</translation>
        </message>
        <message>
            <source>1182</source>
            <extracomment>English: Join group (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>Gruppe beitreten</translation>
        </message>
        <message>
            <source>1183</source>
            <extracomment>English: Leave group (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>Gruppe verlassen</translation>
        </message>
        <message>
            <source>1184</source>
            <extracomment>English: Pin to the Browse menu (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>An das Menü „Erkunden“ anheften</translation>
        </message>
        <message>
            <source>1185</source>
            <extracomment>English: Remove from the Browse menu (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>Aus dem Menü „Erkunden“ entfernen</translation>
        </message>
        <message>
            <source>1186</source>
            <extracomment>English: The Browse menu holds at most %d pinned timelines. Remove one first. (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Das Menü „Erkunden“ fasst höchstens %d angeheftete Zeitleisten. Entfernen Sie zuerst eine.</translation>
        </message>
        <message>
            <source>1187</source>
            <extracomment>English: Public (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Öffentlich</translation>
        </message>
        <message>
            <source>1188</source>
            <extracomment>English: Network (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Netzwerk</translation>
        </message>
        <message>
            <source>1189</source>
            <extracomment>English: Tags… (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Hashtags…</translation>
        </message>
        <message>
            <source>1190</source>
            <extracomment>English: Groups… (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Gruppen…</translation>
        </message>
        <message>
            <source>1191</source>
            <extracomment>English: Search… (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Suchen…</translation>
        </message>
        <message>
            <source>1194</source>
            <extracomment>English: Browse (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Erkunden</translation>
        </message>
        <message>
            <source>1210</source>
            <extracomment>English: Fit to window (The picture viewer's sizes: the picture scaled down to fit the window, or pixel for pixel)</extracomment>
            <translation>An Fenster anpassen</translation>
        </message>
        <message>
            <source>1211</source>
            <extracomment>English: Actual size (The picture viewer's sizes: the picture scaled down to fit the window, or pixel for pixel)</extracomment>
            <translation>Originalgröße</translation>
        </message>
        <message>
            <source>1192</source>
            <extracomment>English: Joined %s (Browse: the list of the server's groups to pick a group timeline from, and joining or leaving a group Told in passing after joining or leaving: the group as "!name")</extracomment>
            <translation>%s beigetreten</translation>
        </message>
        <message>
            <source>1193</source>
            <extracomment>English: Left %s (Browse: the list of the server's groups to pick a group timeline from, and joining or leaving a group Told in passing after joining or leaving: the group as "!name")</extracomment>
            <translation>%s verlassen</translation>
        </message>
        <message>
            <source>1195</source>
            <extracomment>English: Groups (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Gruppen</translation>
        </message>
        <message>
            <source>1196</source>
            <extracomment>English: The server lists no groups. (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Der Server führt keine Gruppen.</translation>
        </message>
        <message>
            <source>1197</source>
            <extracomment>English: The groups could not be listed. (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Die Gruppen konnten nicht aufgelistet werden.</translation>
        </message>
        <message>
            <source>1201</source>
            <extracomment>English: Choose Menu, then "Type a name…", to open a group by its name. (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Wählen Sie „Menü“ und dann „Namen eingeben…“, um eine Gruppe über ihren Namen zu öffnen.</translation>
        </message>
        <message>
            <source>1198</source>
            <extracomment>English: Type a name… (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Namen eingeben…</translation>
        </message>
        <message>
            <source>1199</source>
            <extracomment>English: Open (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Öffnen</translation>
        </message>
        <message>
            <source>1200</source>
            <extracomment>English: %s, %s (A row of the group list: the group as "!name", its full name)</extracomment>
            <translation>%s, %s</translation>
        </message>
        <message>
            <source>1232</source>
            <extracomment>English: I'm trying Quorbit, a microblogging client for my computer. (Tell a friend: the text offered to a friend on a desktop or laptop (151 is the one on a handheld's screen))</extracomment>
            <translation>Ich probiere gerade Quorbit aus, einen Microblogging-Client für meinen Computer.</translation>
        </message>
        <message>
            <source>1100</source>
            <extracomment>English: The server said: %s (Refusals: a request the server answered with an error of its own, shown as the server wrote it (its error text))</extracomment>
            <translation>Der Server meldet: %s</translation>
        </message>
        <message>
            <source>1101</source>
            <extracomment>English: There is no user "%s". The server said: %s (A profile asked for by a name the server does not know: the screen name, the server's text)</extracomment>
            <translation>Es gibt keinen Benutzer „%s“. Der Server meldet: %s</translation>
        </message>
    </context>
    <context>
        <name>menus</name>
        <message>
            <source>Menu</source>
            <translation>Menü</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Aktualisieren</translation>
        </message>
        <message>
            <source>Go to user…</source>
            <translation>Zu Benutzer…</translation>
        </message>
        <message>
            <source>My profile</source>
            <translation>Mein Profil</translation>
        </message>
        <message>
            <source>Post what I'm playing</source>
            <translation>Senden, was ich gerade höre</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Hilfe</translation>
        </message>
        <message>
            <source>Send feedback</source>
            <translation>Feedback senden</translation>
        </message>
        <message>
            <source>Tell a friend</source>
            <translation>Weiterempfehlen</translation>
        </message>
        <message>
            <source>Quorbit on the web</source>
            <translation>Quorbit im Web</translation>
        </message>
        <message>
            <source>Check for updates</source>
            <translation>Nach Updates suchen</translation>
        </message>
        <message>
            <source>About Quorbit</source>
            <translation>Über Quorbit</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Beenden</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Attach photo…</source>
            <translation>Foto anhängen…</translation>
        </message>
        <message>
            <source>Insert short link…</source>
            <translation>Kurzlink einfügen…</translation>
        </message>
        <message>
            <source>Post my location</source>
            <translation>Meinen Standort senden</translation>
        </message>
        <message>
            <source>Reply</source>
            <translation>Antworten</translation>
        </message>
        <message>
            <source>Direct message</source>
            <translation>Direktnachricht</translation>
        </message>
        <message>
            <source>Share…</source>
            <translation>Teilen…</translation>
        </message>
        <message>
            <source>Author's profile</source>
            <translation>Profil des Autors</translation>
        </message>
        <message>
            <source>Author's timeline</source>
            <translation>Zeitleiste des Autors</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>Mention</source>
            <translation>Erwähnen</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Zeitleiste</translation>
        </message>
        <message>
            <source>Following</source>
            <translation>Folgt</translation>
        </message>
        <message>
            <source>Followers</source>
            <translation>Follower</translation>
        </message>
        <message>
            <source>Profile picture</source>
            <translation>Profilbild</translation>
        </message>
        <message>
            <source>Show on map</source>
            <translation>Auf Karte zeigen</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>Senden</translation>
        </message>
        <message>
            <source>Mention in a status</source>
            <translation>In einem Beitrag erwähnen</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Anmelden</translation>
        </message>
        <message>
            <source>New account…</source>
            <translation>Neues Konto…</translation>
        </message>
        <message>
            <source>Delete account</source>
            <translation>Konto löschen</translation>
        </message>
        <message>
            <source>Empty cache</source>
            <translation>Cache leeren</translation>
        </message>
        <message>
            <source>Next page</source>
            <translation>Nächste Seite</translation>
        </message>
    </context>
    <context>
        <name>dialogs</name>
        <message>
            <source>New status</source>
            <translation>Neuer Beitrag</translation>
        </message>
        <message>
            <source>What are you doing?</source>
            <translation>Was machen Sie gerade?</translation>
        </message>
        <message>
            <source>Attach my position</source>
            <translation>Meinen Standort anhängen</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Beitrag</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Anmelden</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>Benutzername</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Passwort</translation>
        </message>
        <message>
            <source>Server</source>
            <translation>Server</translation>
        </message>
        <message>
            <source>Sign in with your screen name, not your e-mail address.</source>
            <translation>Melden Sie sich mit Ihrem Benutzernamen an, nicht mit Ihrer E-Mail-Adresse.</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Go to user</source>
            <translation>Zu Benutzer</translation>
        </message>
        <message>
            <source>Screen name</source>
            <translation>Benutzername</translation>
        </message>
        <message>
            <source>Type the user's screen name, without the @.</source>
            <translation>Geben Sie den Benutzernamen ohne das @ ein.</translation>
        </message>
        <message>
            <source>Text size</source>
            <translation>Schriftgröße</translation>
        </message>
        <message>
            <source>Colours</source>
            <translation>Farben</translation>
        </message>
        <message>
            <source>Names in the timeline</source>
            <translation>Namen in der Zeitleiste</translation>
        </message>
        <message>
            <source>Wrap around at the ends of a list</source>
            <translation>Liste endlos durchblättern</translation>
        </message>
        <message>
            <source>Check for new items</source>
            <translation>Nach neuen Einträgen suchen</translation>
        </message>
        <message>
            <source>Checks skip the friends timeline</source>
            <translation>Freunde-Zeitleiste nicht prüfen</translation>
        </message>
        <message>
            <source>Alert me to new items</source>
            <translation>Neue Einträge melden</translation>
        </message>
        <message>
            <source>Don't check while roaming</source>
            <translation>Beim Roaming nicht prüfen</translation>
        </message>
        <message>
            <source>Items per request</source>
            <translation>Einträge pro Abruf</translation>
        </message>
        <message>
            <source>Show after sign-in</source>
            <translation>Nach der Anmeldung zeigen</translation>
        </message>
        <message>
            <source>Show profile pictures</source>
            <translation>Profilbilder zeigen</translation>
        </message>
        <message>
            <source>Open links via the mobile proxy</source>
            <translation>Links über mobilen Proxy öffnen</translation>
        </message>
        <message>
            <source>Shorten a link</source>
            <translation>Link kürzen</translation>
        </message>
        <message>
            <source>Long link</source>
            <translation>Langer Link</translation>
        </message>
        <message>
            <source>Type or paste the link; its short form goes into your status.</source>
            <translation>Geben Sie den Link ein oder fügen Sie ihn ein; seine Kurzform kommt in Ihren Beitrag.</translation>
        </message>
        <message>
            <source>The short link is inserted at the cursor.</source>
            <translation>Der Kurzlink wird an der Cursorposition eingefügt.</translation>
        </message>
        <message>
            <source>Picture</source>
            <translation>Bild</translation>
        </message>
        <message>
            <source>Direct message</source>
            <translation>Direktnachricht</translation>
        </message>
        <message>
            <source>Message:</source>
            <translation>Nachricht:</translation>
        </message>
        <message>
            <source>Cache folder</source>
            <translation>Cache-Ordner</translation>
        </message>
        <message>
            <source>Timelines and profile pictures are kept here so they show at once. Emptying the cache frees the space; they are fetched again when needed.</source>
            <translation>Zeitleisten und Profilbilder werden hier aufbewahrt, damit sie sofort erscheinen. Das Leeren des Caches gibt den Platz frei; sie werden bei Bedarf neu geladen.</translation>
        </message>
        <message>
            <source>About</source>
            <translation>Über</translation>
        </message>
        <message>
            <source>Read your timelines, mentions, direct messages and favorites, and post with photos, short links and places. Options, accounts and your own profile are in the menu of the main screen.</source>
            <translation>Lesen Sie Ihre Zeitleisten, Erwähnungen, Direktnachrichten und Favoriten, und schreiben Sie Beiträge mit Fotos, Kurzlinks und Orten. Optionen, Konten und Ihr eigenes Profil finden Sie im Menü des Hauptbildschirms.</translation>
        </message>
        <message>
            <source>Retweet</source>
            <translation>Retweet</translation>
        </message>
        <message>
            <source>Retweet style</source>
            <translation>Art des Retweets</translation>
        </message>
        <message>
            <source>Browse</source>
            <translation>Erkunden</translation>
        </message>
    </context>
</TS>
