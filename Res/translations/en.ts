<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>strings</name>
        <message numerus="yes">
            <source>153</source>
            <extracomment>English: %d followers (Follower line of a user list row: followers)</extracomment>
            <translation>
                <numerusform>%d follower</numerusform>
                <numerusform>%d followers</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>154</source>
            <extracomment>English: %d followers · %d following (Counts line of a profile: followers, friends)</extracomment>
            <translation>
                <numerusform>%d follower · %d following</numerusform>
                <numerusform>%d followers · %d following</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>208</source>
            <extracomment>English: %d characters left (What a screen reader hears for the compose and message counters: characters left)</extracomment>
            <translation>
                <numerusform>%d character left</numerusform>
                <numerusform>%d characters left</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>1112</source>
            <extracomment>English: %d posts waiting to be sent (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>
                <numerusform>%d post waiting to be sent</numerusform>
                <numerusform>%d posts waiting to be sent</numerusform>
            </translation>
        </message>
    </context>
</TS>
